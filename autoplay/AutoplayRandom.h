#pragma once
// The autoplayer's own seeded generator (xoshiro256**). It is kept apart from the engine's Random so that
// the robots a level releases for a seed are the same whichever skill plays it, and a run repeats exactly.
#include <cstdint>

namespace botyard {

class AutoplayRandom {
 public:
  explicit AutoplayRandom(uint64_t seed);
  uint64_t Next();
  // Float in [a, b].
  float Range(float a, float b);
  // Integer in [a, b); a when b <= a.
  int Range(int a, int b);
  bool Chance(float p) { return Range(0.0f, 1.0f) < p; }

 private:
  uint64_t s_[4];
};

}  // namespace botyard
