// Frame times come back exact from their code, on the page's grid or off it, and bytes that are no code of
// them (cut, changed, made up) are refused without a read past their end.
#include "flow/FrameTimeCode.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Time.h"

namespace botyard::test {
namespace {

using Steps = FrameTimeCode::Steps;

// A page's frames: about 60 a second, each a grid step or two off the last, now and then a long one.
Steps PageFrames(int frames) {
  Steps steps;
  uint32_t x = 12345;
  for (int i = 0; i < frames; ++i) {
    x = x * 1103515245u + 12345u;
    const int64_t grid = 67 + int64_t((x >> 16) % 3) - 1 + ((x >> 20) % 97 == 0 ? 40 : 0);
    const float dt = Time::OnFrameGrid(grid);
    if (!steps.empty() && steps.back().first == dt) ++steps.back().second;
    else steps.emplace_back(dt, 1);
  }
  return steps;
}

TEST(FrameTimeCodeTest, FrameTimesComeBackExact) {
  struct Case {
    std::string name;
    Steps steps;
  };
  const Case cases[] = {
      {"none", {}},
      {"desktop", {{1.0f / 60, 1800}}},
      {"desktop-window", {{0.0166712f, 1}, {0.0166598f, 3}, {0.1f, 1}, {1e-6f, 2}, {1.0f, 1}}},
      {"grid-ends", {{Time::OnFrameGrid(1), 1}, {Time::OnFrameGrid(Time::kFrameGrid), 5}, {Time::OnFrameGrid(1), 1}}},
      {"a-day-of-frames", {{1.0f / 60, int64_t(24) * 3600 * 60}, {Time::OnFrameGrid(67), int64_t(1) << 39}}},
      {"grid-and-off-it", {{Time::OnFrameGrid(66), 1}, {0.0166666f, 1}, {Time::OnFrameGrid(68), 2}}},
      {"page", PageFrames(3000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = FrameTimeCode::Encode(c.steps);
    Steps got;
    ASSERT_TRUE(FrameTimeCode::Decode(bytes, c.steps.size(), got));
    EXPECT_EQ(got, c.steps);
  }
}

TEST(FrameTimeCodeTest, APagesFramesTakeAFewBitsEach) {
  // Half a minute of a page's frames: the link's budget for a whole level's win is 2 KB.
  const Steps steps = PageFrames(1800);
  const size_t bytes = FrameTimeCode::Encode(steps).size();
  EXPECT_LT(bytes, 600u) << "1800 frames";
  EXPECT_LT(FrameTimeCode::Encode({{1.0f / 60, 1800}}).size(), 12u) << "the desktop's one run";
}

TEST(FrameTimeCodeTest, BytesThatAreNoCodeAreRefused) {
  const Steps steps = PageFrames(400);
  const std::string bytes = FrameTimeCode::Encode(steps);
  Steps got;
  for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(FrameTimeCode::Decode(bytes.substr(0, n), steps.size(), got)) << n;
  EXPECT_FALSE(FrameTimeCode::Decode(bytes + "x", steps.size(), got)) << "a byte past the end";
  EXPECT_FALSE(FrameTimeCode::Decode(bytes, steps.size() + 1, got)) << "more runs than it holds";
  EXPECT_FALSE(FrameTimeCode::Decode(std::string(64, '\0'), FrameTimeCode::kMostRuns + 1, got)) << "too many runs";
  EXPECT_FALSE(FrameTimeCode::Decode("", 1, got));
  // Any byte changed: refused, or frame times that are frame times (the replay's own checks follow).
  for (size_t i = 0; i < bytes.size(); ++i)
    for (int v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::string b = bytes;
      b[i] = char(v);
      if (!FrameTimeCode::Decode(b, steps.size(), got)) continue;
      for (auto& [dt, count] : got) EXPECT_TRUE(dt > 0 && count >= 1) << i;
    }
}

}  // namespace
}  // namespace botyard::test
