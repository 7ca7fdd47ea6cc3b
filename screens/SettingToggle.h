#pragma once
// One of the player's switches in the settings (sound effects, music, vibration): a tap flips it, and its
// label and colour say how it stands. Kept in the settings store by the service it switches.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

enum class PlayerSetting : int32_t { Sound = 0, Music = 1, Vibration = 2, LargeText = 3 };
BOTYARD_ENUM_NAMES(PlayerSetting, "Sound", "Music", "Vibration", "LargeText");

class SettingToggle : public Component {
 public:
  PlayerSetting setting = PlayerSetting::Sound;
  // A key prefix of the string table: the label is its ".on" or ".off" text ("SOUND ON", "SOUND OFF").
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
