// The limiter at the end of the mix: loud sums held under the ceiling, quiet audio passed exactly.
#include "platform/sdl/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace botyard {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// `seconds` of `voices` tones of different pitches at `level` of full scale each, summed as the mixer sums
// them: at 1/headroom of their level, saturating at 16 bits; interleaved over `channels` (the same in each).
std::vector<int16_t> Voices(int voices, double level, double seconds, float headroom, int channels = 1) {
  const size_t frames = size_t(seconds * kRate);
  std::vector<int16_t> out;
  for (size_t i = 0; i < frames; ++i) {
    double sum = 0;
    for (int v = 0; v < voices; ++v) sum += level * std::sin(2 * kPi * (330.0 + 97.0 * v) * double(i) / kRate + v);
    const auto s = int16_t(std::clamp(std::lround(sum * 32767.0 / headroom), -32768L, 32767L));
    out.insert(out.end(), size_t(channels), s);
  }
  return out;
}

int Peak(const std::vector<int16_t>& s) {
  int top = 0;
  for (int16_t v : s) top = std::max(top, std::abs(int(v)));
  return top;
}

TEST(LimiterTest, SummedLoudVoicesStayUnderTheCeiling) {
  struct Case {
    const char* what;
    int voices;
    double level;
    int channels;
  };
  const Case cases[] = {
      {"the payout: coins at half level", 12, 0.5, 1},
      {"a match: match, park and pops", 5, 0.7, 1},
      {"a hit over the music", 2, 0.85, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int16_t> whole = Voices(c.voices, c.level, 0.5, 4.0f, c.channels);
    ASSERT_GT(Peak(whole) * 4, 32767) << "loud enough to clip without the limiter";
    std::vector<int16_t> blocks = whole;
    Limiter one({.rate = kRate, .channels = c.channels, .makeup = 4.0f, .ceiling = 0.84f});
    one.Process(whole.data(), whole.size());
    // The mixer hands it its output a buffer at a time: the same sound comes out.
    Limiter many({.rate = kRate, .channels = c.channels, .makeup = 4.0f, .ceiling = 0.84f});
    for (size_t at = 0; at < blocks.size(); at += 1024 * size_t(c.channels))
      many.Process(blocks.data() + at, std::min(blocks.size() - at, 1024 * size_t(c.channels)));
    EXPECT_EQ(whole, blocks);
    EXPECT_LE(Peak(whole), int(0.84 * 32768));
    EXPECT_GE(Peak(whole), int(0.8 * 32768)) << "held at the ceiling, not crushed below it";
    for (size_t i = 0; i + 1 < whole.size(); i += size_t(c.channels))
      ASSERT_EQ(whole[i], whole[i + size_t(c.channels) - 1]) << "one gain for every channel, at " << i;
  }
}

TEST(LimiterTest, QuietAudioPassesExactlyAlsoAfterALoudMoment) {
  struct Case {
    const char* what;
    float makeup;
    int channels;
  };
  for (const Case& c : {Case{"no makeup", 1.0f, 1}, Case{"the mixer's headroom, stereo", 4.0f, 2}}) {
    SCOPED_TRACE(c.what);
    Limiter limiter({.rate = kRate, .channels = c.channels, .makeup = c.makeup, .ceiling = 0.84f});
    const size_t lag = size_t(limiter.Latency() * c.channels);
    // Quiet: 0.6 of full scale once made up.
    const std::vector<int16_t> quiet = Voices(3, 0.2 / c.makeup, 0.3, 1.0f, c.channels);
    std::vector<int16_t> out = quiet;
    limiter.Process(out.data(), out.size());
    for (size_t i = 0; i + lag < out.size(); ++i)
      ASSERT_EQ(out[i + lag], int(quiet[i] * c.makeup)) << "at " << i;
    // A loud moment, then quiet again: once the gain has risen back (a second) it passes exactly once more.
    std::vector<int16_t> loud = Voices(8, 0.6, 0.2, 4.0f / c.makeup, c.channels);
    limiter.Process(loud.data(), loud.size());
    const std::vector<int16_t> calm = Voices(3, 0.2 / c.makeup, 1.5, 1.0f, c.channels);
    std::vector<int16_t> after = calm;
    limiter.Process(after.data(), after.size());
    const size_t settled = size_t(1.0 * kRate) * size_t(c.channels);
    for (size_t i = settled; i + lag < after.size(); ++i)
      ASSERT_EQ(after[i + lag], int(calm[i] * c.makeup)) << "at " << i;
  }
}

}  // namespace
}  // namespace botyard
