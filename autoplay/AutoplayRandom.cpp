#include "autoplay/AutoplayRandom.h"

namespace botyard {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

AutoplayRandom::AutoplayRandom(uint64_t seed) {
  // A fixed twist of the seed, so this stream never mirrors the engine's, which is seeded with it too.
  uint64_t x = seed ^ 0xA5A5F00DC0FFEEull;
  for (uint64_t& s : s_) s = SplitMix(x);
}

uint64_t AutoplayRandom::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float AutoplayRandom::Range(float a, float b) {
  // 24 bits: every float in [0, 1] that the step can give, both ends included.
  const float u = float(Next() >> 40) / float((1u << 24) - 1);
  return a + (b - a) * u;
}

int AutoplayRandom::Range(int a, int b) {
  if (b <= a) return a;
  return a + int(Next() % uint64_t(b - a));
}

}  // namespace botyard
