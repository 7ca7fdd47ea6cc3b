#pragma once
// Which of the three ways to aim the player has chosen, kept in the settings store ("ControlScheme"), and
// the rig set up for it: finger-follow (a drag slides the launcher), finger-rotate (a drag turns it about
// its place) or the on-screen joystick (the stick slides it). Only the chosen scheme's controllers run.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EnumNames.h"

namespace botyard {

class ControllerFollowFinger;
class ControllerFollowFingerRotate;
class ControllerJoystickSmooth;
class RotateAim;

enum class ControlSchemeType : int32_t { FingerFollow = 0, FingerRotate = 1, Joystick = 2 };
BOTYARD_ENUM_NAMES(ControlSchemeType, "FingerFollow", "FingerRotate", "Joystick");

class ControlScheme : public Component {
 public:
  static constexpr const char* kKey = "ControlScheme";

  static inline Ref<ControlScheme> instance;  // the rig's, the last one created
  // Raised after every choice, so controls showing the choice can follow it.
  static inline Event<> OnChange;

  Ref<ControllerFollowFinger> follow;
  Ref<ControllerFollowFingerRotate> rotate;
  Ref<RotateAim> rotateAim;
  Ref<ControllerJoystickSmooth> joystick;
  Ref<SceneObject> rig;  // the launcher that every scheme moves; squared up when the scheme changes

  void OnCreate() override;
  void Start() override;
  // Switches the rig's controllers (and the stick on the screen) to the stored scheme.
  void Apply();

  // The stored scheme; a stored value that is not a scheme reads as finger-follow.
  static ControlSchemeType Current();
  // Stores the choice and applies it to the live rig at once.
  static void Choose(ControlSchemeType scheme);

 private:
  static inline Subscription emptyHandler = OnChange.Subscribe([] {});
};

}  // namespace botyard
