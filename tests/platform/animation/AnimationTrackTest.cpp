// Sampling one track: easings, holding before and after the keys, steps, rotations and value shorthands.
#include <bit>
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/animation/AnimationTrack.h"
#include "platform/core/LoadContext.h"

namespace botyard {
namespace {

AnimationTrack Track(const char* text) {
  // A fresh context per track keeps the error count to this text alone. A failed check does not
  // stop the test: the track is returned as far as it was read.
  LoadContext ctx;
  AnimationTrack t;
  EXPECT_TRUE(ReadRecord(t, nlohmann::json::parse(text), ctx)) << text;
  EXPECT_EQ(ctx.ErrorCount(), 0) << text;
  return t;
}

// Turns the forward axis +Z and measures its angle in the XZ plane: a 90 degree turn about Y takes
// it to +X, and atan2(1, 0) gives 90.
float YawDegrees(const glm::quat& q) {
  glm::vec3 f = q * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(AnimationTrackTest, EasingsShapeEachSegment) {
  struct Case {
    Easing easing;
    float u, expected;
  } cases[] = {
      {Easing::Linear, 0.25f, 0.25f},       {Easing::EaseInOut, 0.25f, 0.15625f}, {Easing::EaseInOut, 0.5f, 0.5f},
      {Easing::EaseOut, 0.5f, 0.75f},       {Easing::Step, 0.99f, 0.0f},          {Easing::Step, 1.0f, 1.0f},
      {Easing::Linear, 1.5f, 1.0f},  // clamped
  };
  // The expected values fit 3u² - 2u³ for EaseInOut (0.1875 - 0.03125 = 0.15625 at 0.25) and 1 -
  // (1 - u)² for EaseOut. Step stays at 0 until u reaches 1.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(AnimationTrack::Ease(c.easing, c.u), c.expected) << int(c.easing) << " " << c.u;

  AnimationTrack eased = Track(R"({"property": "localPosition", "easing": "easeOut",
                                   "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]})");
  // Easing bends the fraction before the keys are mixed: 0.5 becomes 0.75, and 0.75 of 4 is 3.
  EXPECT_FLOAT_EQ(eased.Sample(0.5f).vector.x, 3.0f);
}

TEST(AnimationTrackTest, HoldsOutsideItsKeysStepsBoolsAndSlerpsRotations) {
  AnimationTrack move = Track(R"({"property": "localPosition", "keys": [[0.5, [0, 0, 0]], [1.5, [2, 0, 0]], [1.5, [5, 0, 0]]]})");
  EXPECT_FLOAT_EQ(move.Sample(0.0f).vector.x, 0.0f);
  EXPECT_FLOAT_EQ(move.Sample(1.0f).vector.x, 1.0f);
  // Two keys at one time jump at that time.
  EXPECT_FLOAT_EQ(move.Sample(1.5f).vector.x, 5.0f);
  EXPECT_FLOAT_EQ(move.Sample(9.0f).vector.x, 5.0f);
  // Duration is the time of the last key, not the 1.0 between first and last.
  EXPECT_FLOAT_EQ(move.Duration(), 1.5f);

  // "linear" is ignored on an active track: it always steps.
  AnimationTrack active = Track(R"({"property": "active", "easing": "linear", "keys": [[0, true], [0.5, false]]})");
  // A bool is sampled as 1 or 0 in vector.x, and the new value applies from exactly its key's
  // time.
  EXPECT_EQ(active.Sample(0.49f).vector.x, 1.0f);
  EXPECT_EQ(active.Sample(0.5f).vector.x, 0.0f);

  AnimationTrack turn = Track(R"({"property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]})");
  EXPECT_NEAR(YawDegrees(turn.Sample(0.5f).rotation), 45.0f, 1e-3f);
  EXPECT_NEAR(YawDegrees(turn.Sample(1.0f).rotation), 90.0f, 1e-3f);

  // A single number fills x, y and z and leaves w at 0, while a colour uses w for its alpha.
  EXPECT_EQ(Track(R"({"property": "localScale", "keys": [[0, 1.5]]})").Sample(0).vector, glm::vec4(1.5f, 1.5f, 1.5f, 0));
  EXPECT_EQ(Track(R"({"property": "color", "keys": [[0, [1, 0, 0, 0.5]]]})").Sample(0).vector, glm::vec4(1, 0, 0, 0.5f));
}

// A track keeps its last few samples for the robots that show the same moment: what it hands back must be
// the very value a fresh track works out, whichever times come in whatever order, and new keys drop them.
TEST(AnimationTrackTest, KeptSamplesAreExactlyFreshOnesAndGoWithTheKeys) {
  const char* walk = R"({"property": "localRotation", "easing": "easeInOut",
                         "keys": [[0, [0, 0, 0]], [0.25, [10, 40, 0]], [0.5, [0, 0, 0]]]})";
  AnimationTrack shared = Track(walk);
  const float times[] = {0.1f, 0.3f, 0.1f, 0.0f, -0.0f, 0.2f, 0.45f, 0.3f, 0.6f, 0.1f, 0.2f, 0.05f, 0.45f, 0.3f};
  auto same = [](const AnimatedValue& a, const AnimatedValue& b) {
    for (int i = 0; i < 4; ++i)
      if (std::bit_cast<uint32_t>(a.vector[i]) != std::bit_cast<uint32_t>(b.vector[i]) ||
          std::bit_cast<uint32_t>(a.rotation[i]) != std::bit_cast<uint32_t>(b.rotation[i]))
        return false;
    return true;
  };
  for (int round = 0; round < 2; ++round)
    for (float t : times) EXPECT_TRUE(same(shared.Sample(t), Track(walk).Sample(t))) << t;

  LoadContext ctx;
  ASSERT_TRUE(ReadRecord(shared, nlohmann::json::parse(R"({"property": "localPosition", "easing": "linear",
                                                            "keys": [[0, [0, 0, 0]], [1, [8, 0, 0]]]})"),
                         ctx));
  for (float t : times) EXPECT_FLOAT_EQ(shared.Sample(t).vector.x, 8.0f * std::clamp(t, 0.0f, 1.0f)) << t;
}

}  // namespace
}  // namespace botyard
