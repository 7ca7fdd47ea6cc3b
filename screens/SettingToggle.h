#pragma once
// One of the player's switches in the settings (sound effects, music, vibration, reduce motion, high
// contrast, the joystick's side): a tap flips it, and its label and colour say how it stands. Kept in the
// settings store by the service it switches (the comfort settings: platform/core/Accessibility.h).
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

enum class PlayerSetting : int32_t {
  Sound = 0,
  Music = 1,
  Vibration = 2,
  LargeText = 3,
  ReduceMotion = 4,
  HighContrast = 5,
  JoystickSide = 6
};
BOTYARD_ENUM_NAMES(PlayerSetting, "Sound", "Music", "Vibration", "LargeText", "ReduceMotion", "HighContrast",
                   "JoystickSide");

class SettingToggle : public Component {
 public:
  PlayerSetting setting = PlayerSetting::Sound;
  // A key prefix of the string table: the label is its ".on" or ".off" text ("SOUND ON", "SOUND OFF"); the
  // joystick's switch says where the stick is, with ".left" or ".right".
  std::string title = "settings.sound";
  Ref<UiText> label;
  Ref<UiImage> face;  // coloured by the switch

  void OnEnable() override;
  void OnDisable() override;
  void Toggle();
  bool IsOn() const;

 private:
  void Refresh();
  Subscription relabel_;
};

}  // namespace botyard
