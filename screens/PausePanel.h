#pragma once
// The pause: while the panel is shown, game time stands still (every timer, routine and robot waits);
// closing it (resume) lets time run on exactly where it stood. The game state does not change: a pause is a
// time scale of 0 with its own panel. Its screens animate on real time.
#include "platform/core/Engine.h"

namespace botyard {

class PausePanel : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void Pause();
  void Resume();
  bool Paused() const { return paused; }
  // The scene's pause panel, shown or not.
  static PausePanel* Find();

 private:
  float savedScale = 1.0f;
  bool paused = false;
};

}  // namespace botyard
