/*
 * Runs the xoshiro256** generator and shapes its 64-bit outputs into ranges, points, colours and
 * ids. Everything goes through Next, so a change in how many draws a helper takes shifts all later
 * numbers of that stream.
 */
#include "platform/core/Random.h"

#include <cmath>
#include <cstdio>

namespace botyard {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must stay within 1 to 63, as a shift by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomStream::Seed(uint64_t seed) {
  uint64_t x = seed;
  // SplitMix advances x on each call, so the four words differ and even seed 0 avoids the all-zero
  // state, which would yield zeros forever.
  for (auto& s : state_) s = SplitMix(x);
}

void Random::Seed(uint64_t seed) {
  GameStream().Seed(seed);
  // Its own numbers, but from the same seed: a run stays the same run, looks included.
  LooksStream().Seed(seed ^ 0x6c6f6f6b73ull);
}

uint64_t RandomStream::Next() {
  uint64_t* s = state_;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

int RandomStream::Range(int a, int b) {
  if (b <= a) return a;
  // Widened first, since b - a can overflow int.
  uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  // Rejection sampling keeps the draw uniform.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // For a span of 10, the top six 64-bit values are redrawn; keeping them would favour low
  // remainders.
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return int(int64_t(a) + int64_t(r % span));
}

float RandomStream::Range(float a, float b) {
  // 24 random bits over [0, 2^24], both ends reachable.
  double u = double(Next() >> 40) / double((1ull << 24) - 1);
  if (u > 1.0) u = 1.0;
  return float(a + (double(b) - a) * u);
}

float RandomStream::RangeSingle(float a, float b) {
  const float u = float(Next() >> 40) / float((1u << 24) - 1);
  return a + (b - a) * u;
}

glm::vec3 RandomStream::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // About 52% of the cube's points pass, so the number of draws varies from call to call.
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec4 RandomStream::ColorHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax) {
  float h = Range(hMin, hMax), s = Range(sMin, sMax), v = Range(vMin, vMax);
  // Wraps the hue: 1.25 becomes 0.25, and then hp is 1.5, x is half of c, and full saturation and
  // value give (0.5, 1, 0).
  h = h - std::floor(h);
  float c = v * s;
  float hp = h * 6.0f;
  float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
  glm::vec3 rgb;
  if (hp < 1) rgb = {c, x, 0};
  else if (hp < 2) rgb = {x, c, 0};
  else if (hp < 3) rgb = {0, c, x};
  else if (hp < 4) rgb = {0, x, c};
  else if (hp < 5) rgb = {x, 0, c};
  else rgb = {c, 0, x};
  float m = v - c;
  return {rgb + glm::vec3(m), 1.0f};
}

std::string RandomStream::UniqueId() {
  uint64_t hi = Next(), lo = Next();
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", unsigned(hi >> 32), unsigned((hi >> 16) & 0xffff),
                unsigned(hi & 0xffff), unsigned(lo >> 48), (unsigned long long)(lo & 0xffffffffffffull));
  return buf;
}

}  // namespace botyard
