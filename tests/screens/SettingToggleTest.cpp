// The player's switches in the settings panel: a tap flips the switch, its label follows, music stops at
// once, and the switches are kept for the next start.
#include "screens/SettingToggle.h"

#include "platform/core/Accessibility.h"
#include "platform/services/Haptics.h"
#include "platform/services/Sound.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

using SettingToggleTest = ScreensTest;

TEST_F(SettingToggleTest, ATapFlipsTheSwitchAndItIsKept) {
  Load("game");
  Frames(2);
  At("Canvas/SettingsPanel")->SetActive(true);
  Frames(60);  // the switches have popped in
  const std::string sheet = "Canvas/SettingsPanel/Sheet/Sound/";
  EXPECT_EQ(Text(sheet + "Music/Body/Label"), "MUSIC ON");
  EXPECT_EQ(Sound::Music(), "music_menu");
  Tap(sheet + "Music");
  EXPECT_EQ(Text(sheet + "Music/Body/Label"), "MUSIC OFF");
  EXPECT_EQ(Sound::Recorder()->music, "") << "the music stops at once";
  Tap(sheet + "Vibration");
  EXPECT_EQ(Settings::GetInt(Haptics::kVibrationKey, 1), 0);
  Tap(sheet + "Sound");
  const size_t heard = Sound::Recorder()->effects.size();
  Tap(sheet + "Vibration");  // a button's click is an effect: silent now
  EXPECT_EQ(Sound::Recorder()->effects.size(), heard);

  StartEngine();
  Load("game");
  Frames(2);
  At("Canvas/SettingsPanel")->SetActive(true);
  Frames(60);  // the switches have popped in
  EXPECT_EQ(Text(sheet + "Music/Body/Label"), "MUSIC OFF");
  EXPECT_EQ(Text(sheet + "Sound/Body/Label"), "SOUND OFF");
  EXPECT_EQ(Text(sheet + "Vibration/Body/Label"), "VIBRATE ON");
  EXPECT_FALSE(Sound::IsOn(SoundChannel::Music));
}

// The comfort rows: each tap stores the choice and the label says it; they are read again at the next start.
TEST_F(SettingToggleTest, TheComfortRowsStoreTheChoiceAndSayIt) {
  const struct {
    const char* row;
    const char* key;
    const char* before;
    const char* after;
  } rows[] = {{"ReduceMotion", Accessibility::kReduceMotionKey, "REDUCE MOTION OFF", "REDUCE MOTION ON"},
              {"HighContrast", Accessibility::kHighContrastKey, "HIGH CONTRAST OFF", "HIGH CONTRAST ON"},
              {"JoystickSide", Accessibility::kJoystickSideKey, "JOYSTICK LEFT", "JOYSTICK RIGHT"}};
  const std::string sheet = "Canvas/SettingsPanel/Sheet/Sound/";
  Load("game");
  Frames(2);
  At("Canvas/SettingsPanel")->SetActive(true);
  Frames(60);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    EXPECT_EQ(Text(sheet + r.row + "/Body/Label"), r.before);
    EXPECT_FALSE(Settings::HasKey(r.key)) << "nothing stored until the player chooses";
    Tap(sheet + r.row);
    EXPECT_EQ(Text(sheet + r.row + "/Body/Label"), r.after);
    EXPECT_EQ(Settings::GetInt(r.key, 0), 1);
  }
  EXPECT_TRUE(Accessibility::ReduceMotion());
  EXPECT_TRUE(Accessibility::HighContrast());
  EXPECT_EQ(Accessibility::Joystick(), JoystickSide::Right);

  StartEngine();
  Load("game");
  Frames(2);
  At("Canvas/SettingsPanel")->SetActive(true);
  Frames(60);
  for (const auto& r : rows) {
    EXPECT_EQ(Text(sheet + r.row + "/Body/Label"), r.after);
    Tap(sheet + r.row);
    EXPECT_EQ(Text(sheet + r.row + "/Body/Label"), r.before);
    EXPECT_EQ(Settings::GetInt(r.key, 1), 0);
  }
}

}  // namespace
}  // namespace botyard::test
