#include "platform/core/Component.h"
#pragma once
// The game plays in portrait. While the screen is wider than it is tall (a phone turned on its side, a wide
// window), `screen` covers everything with a "turn your phone upright" picture and takes every press; a
// level in play pauses behind it, so turning back finds the pause panel rather than a lost level.

namespace botyard {

class TurnUpright : public Component {
 public:
  Ref<SceneObject> screen;  // the cover, shown exactly while the screen is in landscape

  void OnEnable() override;
  void Update() override;

  // Whether a screen of this size is one the game does not play on.
  static bool Landscape(int width, int height) { return width > height; }

 private:
  void Follow();
};

}  // namespace botyard
