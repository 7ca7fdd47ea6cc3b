#pragma once
// A replay's frame times, small: the runs of (frame time, frames) as an adaptive binary range code. A frame
// time on the page's frame grid (see Time::kFrameGrid) is its step count, coded as the difference from the
// run before; any other is its float's 32 bits as they are. A page's frames wander by a grid step or two, the
// desktop's repeat: either way most runs cost a few bits, and every time comes back exact.
//
// The bytes come from a link, from anyone: decoding reads none past its end, and stops at the first run
// that no encoding gives.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace botyard {

struct FrameTimeCode {
  using Steps = std::vector<std::pair<float, int64_t>>;
  static constexpr uint64_t kMostRuns = 1u << 20;

  static std::string Encode(const Steps& steps);
  // False when `bytes` are not the code of `runs` runs.
  static bool Decode(const std::string& bytes, uint64_t runs, Steps& out);
};

}  // namespace botyard
