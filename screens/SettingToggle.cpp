/*
 * Flips one player setting and shows how it stands. The component keeps no on/off value of its
 * own: IsOn asks the service or the settings store, Toggle writes the opposite there, and Refresh
 * reads it back for the label and the colour. While enabled it also refreshes whenever the strings
 * change.
 */
#include "screens/SettingToggle.h"

#include "platform/core/Accessibility.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/services/Haptics.h"
#include "platform/services/Sound.h"

namespace botyard {

namespace {
constexpr glm::vec4 kOn{0.32f, 0.8f, 0.36f, 1.0f};
constexpr glm::vec4 kOff{0.45f, 0.47f, 0.55f, 1.0f};
}  // namespace

BOTYARD_COMPONENT(SettingToggle) {
  t.Field("setting", &SettingToggle::setting);
  t.Field("title", &SettingToggle::title);
  t.Field("label", &SettingToggle::label);
  t.Field("face", &SettingToggle::face);
  t.Action("Toggle", &SettingToggle::Toggle);
}

// Refreshes at once as well, since the setting or the strings may have changed while this was
// disabled.
void SettingToggle::OnEnable() {
  relabel_ = Strings::Changed.Subscribe([this] { Refresh(); });
  Refresh();
}

void SettingToggle::OnDisable() { relabel_.Reset(); }

bool SettingToggle::IsOn() const {
  switch (setting) {
    case PlayerSetting::Sound: return Sound::IsOn(SoundChannel::Effects);
    case PlayerSetting::Music: return Sound::IsOn(SoundChannel::Music);
    // With nothing stored yet, vibration counts as on and large text as off.
    case PlayerSetting::Vibration: return Settings::GetInt(Haptics::kVibrationKey, 1) != 0;
    case PlayerSetting::LargeText: return Settings::GetInt(UiText::kLargeTextKey, 0) != 0;
    case PlayerSetting::ReduceMotion: return Accessibility::ReduceMotion();
    case PlayerSetting::HighContrast: return Accessibility::HighContrast();
    // On stands for the right side here, so a toggle from the right stores Left.
    case PlayerSetting::JoystickSide: return Accessibility::Joystick() == JoystickSide::Right;
  }
  // Reached only by a value outside the enum, which reads as off and for which Toggle stores
  // nothing.
  return false;
}

void SettingToggle::Toggle() {
  const bool on = !IsOn();
  switch (setting) {
    case PlayerSetting::Sound: Sound::SetOn(SoundChannel::Effects, on); break;
    case PlayerSetting::Music: Sound::SetOn(SoundChannel::Music, on); break;
    case PlayerSetting::Vibration:
      Settings::SetInt(Haptics::kVibrationKey, on ? 1 : 0);
      // A switch turned on says so the way it will be felt.
      if (on) Haptics::Play(HapticPreset::LightImpact);
      break;
    case PlayerSetting::LargeText:
      Settings::SetInt(UiText::kLargeTextKey, on ? 1 : 0);
      // Given no value, so the new one has to be stored before this call.
      UiText::UseStoredSize();
      break;
    case PlayerSetting::ReduceMotion: Settings::SetInt(Accessibility::kReduceMotionKey, on ? 1 : 0); break;
    case PlayerSetting::HighContrast: Settings::SetInt(Accessibility::kHighContrastKey, on ? 1 : 0); break;
    case PlayerSetting::JoystickSide:
      Settings::SetInt(Accessibility::kJoystickSideKey, int32_t(on ? JoystickSide::Right : JoystickSide::Left));
      break;
  }
  Refresh();
}

void SettingToggle::Refresh() {
  const bool on = IsOn();
  // The joystick's switch says where the stick is, the others whether they are on.
  const bool side = setting == PlayerSetting::JoystickSide;
  // A title of "settings.sound" with the sound off looks up "settings.sound.off".
  if (UiText* t = label.Get()) t->text = Strings::Text(title + (side ? (on ? ".right" : ".left") : (on ? ".on" : ".off")));
  // The joystick's switch keeps the on colour for both sides, as neither means off.
  if (UiImage* f = face.Get()) f->color = on || side ? kOn : kOff;
}

}  // namespace botyard
