#include "platform/core/Component.h"
#pragma once
// The pause: while the panel is shown, game time stands still (every timer, routine and robot waits);
// closing it (resume) lets time run on exactly where it stood. The game state does not change: a pause is a
// time scale of 0 with its own panel. Its screens animate on real time.
//
// From the pause the player may also leave the level: RESTART plays it again, HOME goes to the home panel
// (skins, settings, play). Either is an attempt given up, told to the publisher SDK as a failed level.

namespace botyard {

class PausePanel : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  void Pause();
  void Resume();
  void Restart();
  void Home();
  bool Paused() const { return paused; }
  // Leaves the level in the scene as an attempt given up and reloads (what loads is asked of NextLoad).
  void GiveUp();
  // The scene's pause panel, shown or not.
  static PausePanel* Find();

 private:
  float savedScale = 1.0f;
  bool paused = false;
};

}  // namespace botyard
