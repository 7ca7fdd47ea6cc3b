#include "platform/rope/RopeSim.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace botyard {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool AllFinite(const RopeSim& rope) {
  return std::all_of(rope.Points().begin(), rope.Points().end(), [](const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
}

float PolylineLength(const RopeSim& rope) {
  float total = 0.0f;
  const auto points = rope.Points();
  for (std::size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  return total;
}

float LowestY(const RopeSim& rope) {
  float lowest = std::numeric_limits<float>::max();
  for (const glm::vec3& p : rope.Points()) lowest = std::min(lowest, p.y);
  return lowest;
}

// Largest distance of any point from the straight line through the ends.
float LargestOffsetFromLine(const RopeSim& rope, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 axis = glm::normalize(b - a);
  float largest = 0.0f;
  for (const glm::vec3& p : rope.Points()) {
    const glm::vec3 offset = p - a;
    largest = std::max(largest, glm::length(offset - axis * glm::dot(offset, axis)));
  }
  return largest;
}

void Settle(RopeSim& rope, float dt, float seconds, const glm::vec3& a, const glm::vec3& b) {
  const int steps = static_cast<int>(std::ceil(seconds / dt));
  for (int i = 0; i < steps; ++i) rope.Step(dt, a, b);
}

TEST(RopeSimTest, LengthCursorSetsTheRestLengthAboveASmallMinimum) {
  RopeSim rope;
  EXPECT_EQ(rope.Points().size(), static_cast<std::size_t>(RopeSim::kDefaultPointCount));
  EXPECT_FLOAT_EQ(rope.RestLength(), 1.0f);
  struct Case {
    float requested;
    float expected;
  };
  const Case cases[] = {
      {5.0f, 5.0f}, {15.25f, 15.25f}, {0.5f, 0.5f}, {0.0f, RopeSim::kMinLength}, {-3.0f, RopeSim::kMinLength},
  };
  for (const Case& c : cases) {
    rope.SetLength(c.requested);
    EXPECT_FLOAT_EQ(rope.RestLength(), c.expected) << c.requested;
  }
  rope.SetLength(2.0f);
  rope.SetLength(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(rope.RestLength(), 2.0f);
  EXPECT_FLOAT_EQ(RopeSim(8, -1.0f).RestLength(), RopeSim::kMinLength);
}

TEST(RopeSimTest, EndsFartherApartThanTheRestLengthPullItStraight) {
  const glm::vec3 a{0, 0, 0};
  const glm::vec3 b{6, 1, 2};
  RopeSim rope(24, 4.0f);
  // First let it hang slack, so the straightening is a change, not the initial layout.
  Settle(rope, kFrame, 2.0f, a, {2, 0, 0});
  ASSERT_FALSE(rope.Taut());
  rope.Step(kFrame, a, b);
  EXPECT_TRUE(rope.Taut());
  EXPECT_LT(LargestOffsetFromLine(rope, a, b), 1e-5f);
  const auto points = rope.Points();
  const float spacing = glm::distance(a, b) / static_cast<float>(points.size() - 1);
  for (std::size_t i = 1; i < points.size(); ++i) {
    EXPECT_NEAR(glm::distance(points[i - 1], points[i]), spacing, 1e-4f);
  }
}

TEST(RopeSimTest, EndsCloserThanTheRestLengthLetItSag) {
  const glm::vec3 a{-1, 0, 0};
  const glm::vec3 b{1, 0, 0};
  RopeSim rope(24, 4.0f);
  Settle(rope, kFrame, 10.0f, a, b);
  EXPECT_FALSE(rope.Taut());
  // A catenary of length 4 over a span of 2 hangs about 1.5 below its ends; the V it starts as, 1.73.
  EXPECT_LT(LowestY(rope), -1.3f);
  EXPECT_GT(LowestY(rope), -1.75f);
  EXPECT_NEAR(PolylineLength(rope), 4.0f, 0.04f);
  // Hanging symmetrically in the vertical plane through the ends.
  const auto points = rope.Points();
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].z, 0.0f, 1e-4f);
    EXPECT_NEAR(points[i].y, points[points.size() - 1 - i].y, 1e-2f);
  }
  // At rest: another frame moves nothing noticeably.
  const std::vector<glm::vec3> before(points.begin(), points.end());
  rope.Step(kFrame, a, b);
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(glm::distance(before[i], rope.Points()[i]), 1e-3f);
}

TEST(RopeSimTest, ChangingTheLengthChangesTheSag) {
  const glm::vec3 a{0, 0, 0};
  const glm::vec3 b{3, 0, 0};
  RopeSim rope(24, 5.0f);
  Settle(rope, kFrame, 5.0f, a, b);
  const float sagAtFive = LowestY(rope);
  rope.SetLength(9.0f);
  Settle(rope, kFrame, 5.0f, a, b);
  EXPECT_LT(LowestY(rope), sagAtFive - 1.0f);
  EXPECT_NEAR(PolylineLength(rope), 9.0f, 0.2f);
  rope.SetLength(2.0f);  // reeled in below the span: taut at once
  rope.Step(kFrame, a, b);
  EXPECT_TRUE(rope.Taut());
  EXPECT_LT(LargestOffsetFromLine(rope, a, b), 1e-5f);
}

TEST(RopeSimTest, BothEndsStayPinnedWhileTheyMove) {
  RopeSim rope(24, 6.0f);
  for (int i = 0; i < 600; ++i) {
    const float t = static_cast<float>(i) * kFrame;
    const glm::vec3 start{std::sin(t), 2.0f, 0.0f};
    const glm::vec3 end{3.0f * std::cos(2.0f * t), 0.0f, 4.0f * std::sin(t)};
    rope.Step(kFrame, start, end);
    ASSERT_EQ(rope.Points().front(), start) << i;
    ASSERT_EQ(rope.Points().back(), end) << i;
  }
}

TEST(RopeSimTest, RestShapeBarelyDependsOnTheFrameTime) {
  const glm::vec3 a{0, 0, 0};
  const glm::vec3 b{2, 1, 0};
  float lowest[2];
  const float steps[2] = {1.0f / 240.0f, 1.0f / 10.0f};
  for (int k = 0; k < 2; ++k) {
    RopeSim rope(24, 5.0f);
    Settle(rope, steps[k], 15.0f, a, b);
    lowest[k] = LowestY(rope);
    EXPECT_NEAR(PolylineLength(rope), 5.0f, 0.05f) << steps[k];
  }
  EXPECT_NEAR(lowest[0], lowest[1], 0.05f);
}

// The hook's rope: the end flies out and back fast while the length cursor grows and shrinks, with
// frame times from smooth to hitching.
TEST(RopeSimTest, StaysFiniteAndBoundedUnderRoughUse) {
  const float frameTimes[] = {1.0f / 240.0f, 1.0f / 60.0f, 1.0f / 10.0f, 0.5f};
  for (const float dt : frameTimes) {
    SCOPED_TRACE(dt);
    RopeSim rope;
    rope.SetLength(1.0f);
    float time = 0.0f;
    for (int i = 0; i < 3000; ++i) {
      // Every 7th frame hitches to 1/10 s after the regular ones.
      const float stepDt = i % 7 == 6 ? 0.1f : dt;
      time += stepDt;
      const glm::vec3 start{0.0f, 3.0f, 0.0f};
      const glm::vec3 end{4.0f * std::sin(3.0f * time), 3.0f - 2.0f * std::abs(std::cos(time)),
                          8.0f * std::sin(0.7f * time)};
      rope.SetLength(8.0f + 7.0f * std::sin(0.5f * time));
      rope.Step(stepDt, start, end);
      ASSERT_TRUE(AllFinite(rope)) << i;
      for (const glm::vec3& p : rope.Points()) {
        ASSERT_LT(glm::distance(p, start), 1.5f * std::max(rope.RestLength(), glm::distance(start, end))) << i;
      }
    }
  }
}

TEST(RopeSimTest, IgnoresNonFiniteInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  RopeSim rope(24, 3.0f);
  Settle(rope, kFrame, 1.0f, {0, 0, 0}, {1, 0, 0});
  rope.Step(kFrame, {0, 0, 0}, {nan, 0, 0});
  rope.Step(kFrame, {inf, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(AllFinite(rope));
  EXPECT_EQ(rope.Points().back(), glm::vec3(1, 0, 0));
  for (const float dt : {nan, inf, -1.0f, 0.0f}) rope.Step(dt, {0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(AllFinite(rope));
  EXPECT_NEAR(PolylineLength(rope), 3.0f, 0.05f);
}

TEST(RopeSimTest, DegenerateEndsHangWithoutNaN) {
  // Both ends at one point: the rope hangs as a loop half its length deep.
  RopeSim rope(25, 4.0f);
  Settle(rope, kFrame, 10.0f, {0, 0, 0}, {0, 0, 0});
  ASSERT_TRUE(AllFinite(rope));
  EXPECT_NEAR(LowestY(rope), -2.0f, 0.1f);
  // Ends one above the other, rope slack, no gravity across the line to break the symmetry.
  RopeSim vertical(24, 4.0f);
  Settle(vertical, kFrame, 5.0f, {0, 2, 0}, {0, 0, 0});
  ASSERT_TRUE(AllFinite(vertical));
  EXPECT_NEAR(PolylineLength(vertical), 4.0f, 0.05f);
  // The smallest rope there is.
  RopeSim tiny(1, 0.0f);
  EXPECT_EQ(tiny.Points().size(), 2u);
  Settle(tiny, kFrame, 1.0f, {0, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(AllFinite(tiny));
}

}  // namespace
}  // namespace botyard
