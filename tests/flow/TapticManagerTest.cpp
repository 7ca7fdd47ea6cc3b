// Haptics: the game's types mapped onto the library's presets, played once or as a timed series.
#include <gtest/gtest.h>

#include "flow/TapticManager.h"
#include "platform/core/Time.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// Sends haptic requests to a recording device in place of a real one and checks which presets
// arrive, in what order and when. The device notes the presets, while RunFor ticks the engine and
// notes the game time of each new one, so both lists share their indices. An impulse played inside
// the call itself comes before any tick, so a test that compares times must add that first entry
// by hand before RunFor.
class TapticManagerTest : public HarnessTest {
 protected:
  TapticManagerTest() {
    Haptics::SetBackend(&device);
    taptic = Engine::CreateObject("Managers")->AddComponent<TapticManager>();
  }
  // Runs frames until `seconds` of game time have passed, noting when each impulse came.
  void RunFor(double seconds) {
    const double end = Time::time + seconds;
    // The small margin keeps rounding in the summed frame times from adding one more frame.
    while (Time::time < end - 1e-9) {
      engine->Tick(kFrame);
      while (times.size() < device.played.size()) times.push_back(Time::time);
    }
  }
  RecordingHaptics device;
  TapticManager* taptic = nullptr;
  std::vector<double> times;
};

TEST_F(TapticManagerTest, EachTypePlaysItsPresetAndUnknownValuesPlayTheLightOne) {
  // The last two rows are cast from numbers outside the named types, as stored or edited data
  // might hold.
  const std::pair<HapticTypes, HapticPreset> table[] = {
      {HapticTypes::LightImpact, HapticPreset::LightImpact},   {HapticTypes::MediumImpact, HapticPreset::MediumImpact},
      {HapticTypes::HeavyImpact, HapticPreset::HeavyImpact},   {HapticTypes::Failure, HapticPreset::Failure},
      {HapticTypes::Success, HapticPreset::Success},           {HapticTypes(5), HapticPreset::LightImpact},
      {HapticTypes(-1), HapticPreset::LightImpact},
  };
  for (auto [type, preset] : table) EXPECT_EQ(TapticManager::GetType(type), preset) << int(type);
}

TEST_F(TapticManagerTest, OneImpulseWithNoDelayPlaysWithinTheCall) {
  taptic->Impact(HapticTypes::MediumImpact, 0.0f, 1);
  ASSERT_EQ(device.played, std::vector<HapticPreset>{HapticPreset::MediumImpact});
  // The extra half second shows that nothing follows the single impulse.
  RunFor(0.5);
  EXPECT_EQ(device.played.size(), 1u);
}

TEST_F(TapticManagerTest, ASeriesPlaysCountImpulsesDelayApart) {
  taptic->Impact(HapticTypes::HeavyImpact, 0.25f, 3);
  times.push_back(Time::time);  // the first comes inside the call
  RunFor(2.0);
  ASSERT_EQ(device.played.size(), 3u);
  for (HapticPreset p : device.played) EXPECT_EQ(p, HapticPreset::HeavyImpact);
  // Impulses after the first can only come on a frame, so each may be up to one frame late.
  EXPECT_NEAR(times[1] - times[0], 0.25, kFrame + 1e-6);
  EXPECT_NEAR(times[2] - times[0], 0.50, kFrame + 1e-6);
}

TEST_F(TapticManagerTest, NoImpulsesForACountOfZeroOrLess) {
  taptic->Impact(HapticTypes::LightImpact, 0.0f, 0);
  taptic->Impact(HapticTypes::LightImpact, 0.1f, -2);
  RunFor(0.5);
  EXPECT_TRUE(device.played.empty());
}

TEST_F(TapticManagerTest, AnUnsupportedDevicePlaysNothing) {
  // Takes the place of the fixture's device and reports haptics as unsupported; both the plain
  // series and the pattern must respect that.
  RecordingHaptics unsupported(false);
  Haptics::SetBackend(&unsupported);
  taptic->Impact(HapticTypes::HeavyImpact, 0.0f, 3);
  taptic->ImpactPattern(HapticTypes::Success);
  RunFor(1.0);
  EXPECT_TRUE(unsupported.played.empty());
}

TEST_F(TapticManagerTest, TwoSeriesInterleave) {
  taptic->Impact(HapticTypes::LightImpact, 0.1f, 2);
  taptic->Impact(HapticTypes::Failure, 0.1f, 2);
  RunFor(0.5);
  // Both first impulses play inside their calls; the second ones fall due together and keep the
  // order in which the series were started.
  const std::vector<HapticPreset> expected{HapticPreset::LightImpact, HapticPreset::Failure, HapticPreset::LightImpact,
                                           HapticPreset::Failure};
  EXPECT_EQ(device.played, expected);
}

TEST_F(TapticManagerTest, ThePatternsAreFiveLightTapsForSuccessAndOneFailureImpulse) {
  taptic->ImpactPattern(HapticTypes::Success);
  times.push_back(Time::time);
  RunFor(1.0);
  ASSERT_EQ(device.played, std::vector<HapticPreset>(5, HapticPreset::LightImpact));
  // Five taps have four gaps of 0.1 s between them.
  EXPECT_NEAR(times[4] - times[0], 0.4, kFrame + 1e-6);

  // Only the presets are cleared. The five old times stay, so RunFor adds none and the times say
  // nothing about what follows.
  device.played.clear();
  taptic->ImpactPattern(HapticTypes::Failure);
  taptic->ImpactPattern(HapticTypes::HeavyImpact);  // no pattern
  RunFor(0.5);
  EXPECT_EQ(device.played, std::vector<HapticPreset>{HapticPreset::Failure});
}

}  // namespace
}  // namespace botyard::test
