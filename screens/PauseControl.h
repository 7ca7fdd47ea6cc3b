#pragma once
// The HUD's pause control: a tap pauses the level, and so does the player looking away from the game (the
// window losing focus or being minimised) while the HUD is up, that is while a level is played.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace botyard {

class PauseControl : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Pause();

 private:
  Subscription focus;
};

}  // namespace botyard
