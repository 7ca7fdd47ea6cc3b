#pragma once
// One of the player's switches in the settings (sound effects, music, vibration, reduce motion, high
// contrast, the joystick's side): a tap flips it, and its label and colour say how it stands. Kept in the
// settings store by the service it switches (the comfort settings: platform/core/Accessibility.h).
#include <cstdint>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

enum class PlayerSetting : int32_t {
  Sound = 0,
  Music = 1,
  Vibration = 2,
  ReduceMotion = 3,
  HighContrast = 4,
  JoystickSide = 5
};
BOTYARD_ENUM_NAMES(PlayerSetting, "Sound", "Music", "Vibration", "ReduceMotion", "HighContrast", "JoystickSide");

class SettingToggle : public Component {
 public:
  PlayerSetting setting = PlayerSetting::Sound;
  std::string title = "SOUND";  // the label reads "SOUND ON" or "SOUND OFF" ("JOYSTICK RIGHT" or "... LEFT")
  Ref<UiText> label;
  Ref<UiImage> face;  // coloured by the switch

  void OnEnable() override;
  void Toggle();
  bool IsOn() const;

 private:
  void Refresh();
};

}  // namespace botyard
