/*
 * Checks where a played haptic preset ends up. Haptics passes it to the installed backend; the
 * recording device keeps it in `played`, and a "haptic" line with the preset's name goes to the
 * trace. With no backend, or one that reports itself unsupported, nothing is traced. The backend
 * is shared static state that lasts no longer than the engine run it was set in.
 */
#include "platform/services/Haptics.h"

#include "tests/platform/services/ServicesFixture.h"

namespace botyard::test {
namespace {

using HapticsTest = ServicesTest;

TEST_F(HapticsTest, TheDefaultDeviceIsUnsupportedAndPlaysNothing) {
  EXPECT_FALSE(Haptics::IsSupported());
  Haptics::Play(HapticPreset::HeavyImpact);
  EXPECT_TRUE(TraceLines(tracePath, "haptic").empty());
}

TEST_F(HapticsTest, TheRecordingDeviceKeepsAndTracesEveryImpulse) {
  RecordingHaptics device;
  Haptics::SetBackend(&device);
  EXPECT_TRUE(Haptics::IsSupported());
  struct Case {
    HapticPreset preset;
    const char* name;
  };
  // Light comes twice, so a repeated preset must be recorded again, in order.
  const Case cases[] = {{HapticPreset::LightImpact, "light"},   {HapticPreset::MediumImpact, "medium"},
                        {HapticPreset::HeavyImpact, "heavy"},   {HapticPreset::Failure, "failure"},
                        {HapticPreset::Success, "success"},     {HapticPreset::LightImpact, "light"}};
  for (const Case& c : cases) Haptics::Play(c.preset);

  const std::vector<nlohmann::json> lines = TraceLines(tracePath, "haptic");
  ASSERT_EQ(lines.size(), std::size(cases));
  ASSERT_EQ(device.played.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(device.played[i], cases[i].preset);
    EXPECT_EQ(lines[i], nlohmann::json({{"preset", cases[i].name}}));
    EXPECT_STREQ(HapticPresetName(cases[i].preset), cases[i].name);
  }
  // The device is a local installed by address, so it is taken out before it goes out of scope.
  Haptics::SetBackend(nullptr);
  EXPECT_FALSE(Haptics::IsSupported());
}

TEST_F(HapticsTest, AnUnsupportedRecordingDeviceRecordsNothing) {
  RecordingHaptics device(false);
  Haptics::SetBackend(&device);
  EXPECT_FALSE(Haptics::IsSupported());
  Haptics::Play(HapticPreset::Success);
  EXPECT_TRUE(device.played.empty());
  EXPECT_TRUE(TraceLines(tracePath, "haptic").empty());
}

TEST(HapticsRunTest, TheBackendEndsWithTheEngineRunThatInstalledIt) {
  const LogCapture quiet;
  const std::string content = TestContent("platform/render/content");
  RecordingHaptics device;
  {
    Engine first(EngineOptions{.contentFolder = content});
    Haptics::SetBackend(&device);
    EXPECT_TRUE(Haptics::IsSupported());
  }
  EXPECT_FALSE(Haptics::IsSupported());  // no engine: the unsupported device
  // A new engine must not bring back the earlier device, although that object is still alive here.
  Engine second(EngineOptions{.contentFolder = content});
  EXPECT_FALSE(Haptics::IsSupported());
  Haptics::Play(HapticPreset::LightImpact);
  EXPECT_TRUE(device.played.empty());
}

}  // namespace
}  // namespace botyard::test
