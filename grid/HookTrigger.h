#pragma once
// The throw for the control schemes that aim without the finger-follow controller: with finger-rotate a
// finger lifted anywhere throws the hook below this object, with the joystick letting go of the stick does.
// Finger-follow throws by itself. Only while the game is in play.
#include "platform/core/Component.h"
#include "platform/ui/OnScreenJoystick.h"

namespace botyard {

class HookTrigger : public Component {
 public:
  void Update() override;

 private:
  Ref<OnScreenJoystick> stick;
  bool stickHeld = false;
  bool pressOnUi = false;
};

}  // namespace botyard
