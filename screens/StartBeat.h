#pragma once
// The start of a level as the player sees it: a "GO!" beat over the second before the first robot rolls out,
// and, on a bonus level, a "BONUS LEVEL" banner from the moment play begins. Both are timed in game time
// on what the waves announce when play begins (GameManager::FirstReleaseIn), so they stand still with a
// pause and never move a release.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace botyard {

class StartBeat : public Component {
 public:
  Ref<SceneObject> go;      // inactive as authored
  Ref<SceneObject> banner;  // inactive as authored
  float goLength = 1.0f;      // the beat ends as the first robot is released
  float bannerLength = 1.5f;  // gone as the first robot rolls out, so it hides no road

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Begin(float toFirstRelease);
  Routine Show(Ref<SceneObject> object, float after, float length);

  Subscription waves;
  bool begun = false;  // once per scene: several waves announce the same start
};

}  // namespace botyard
