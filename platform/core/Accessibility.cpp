/*
 * Looks each comfort setting up in the settings store on every call and keeps no copy, so callers
 * get the stored value of the moment.
 */
#include "platform/core/Accessibility.h"

#include "platform/core/Settings.h"

namespace botyard {

bool Accessibility::ReduceMotion() { return Settings::GetInt(kReduceMotionKey, 0) != 0; }
bool Accessibility::HighContrast() { return Settings::GetInt(kHighContrastKey, 0) != 0; }
JoystickSide Accessibility::Joystick() {
  return Settings::GetInt(kJoystickSideKey, 0) == 1 ? JoystickSide::Right : JoystickSide::Left;
}

}  // namespace botyard
