#pragma once
// The seeded random generators (xoshiro256**, so a seed gives the same numbers on every platform). `Random`
// is the game's own stream: everything that changes how a level plays draws from it. Looks (camera shake,
// tints, particles) draw from a second stream seeded alongside, so dressing a scene up never changes the
// robots that come.
#include <array>
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace botyard {

class RandomStream {
 public:
  // Unseeded: a fixed start of its own.
  RandomStream() : state_{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1} {}
  explicit RandomStream(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // Integer in [a, b); a when b <= a.
  int Range(int a, int b);
  // Float in [a, b] (both bounds included).
  float Range(float a, float b);
  // The same 24 bits, but scaled in float arithmetic rather than double: a different last bit about a third
  // of the time. The autoplayer draws this way, and its recorded runs and the levels baked from its win
  // rates depend on those exact numbers.
  float RangeSingle(float a, float b);
  float Value() { return Range(0.0f, 1.0f); }
  glm::vec3 InsideUnitSphere();
  // Colour from hue, saturation and value ranges, each 0..1, alpha 1.
  glm::vec4 ColorHSV(float hueMin = 0, float hueMax = 1, float satMin = 0, float satMax = 1, float valMin = 0,
                     float valMax = 1);
  // 32 hexadecimal digits, in the 8-4-4-4-12 layout.
  std::string UniqueId();
  // The generator's whole state, to go on later exactly from here (an attempt played again).
  using State = std::array<uint64_t, 4>;
  State GetState() const { return {state_[0], state_[1], state_[2], state_[3]}; }
  void SetState(const State& s) {
    for (size_t i = 0; i < 4; ++i) state_[i] = s[i];
  }

 private:
  uint64_t state_[4];
};

// The running engine's two streams (RunState), seeded when it starts.
struct RandomState {
  RandomStream game;
  RandomStream looks{0x6c6f6f6b73ull};

  static RandomState& Current();
};

class Random {
 public:
  // Seeds the game's stream and the looks' stream.
  static void Seed(uint64_t seed);
  static uint64_t Next() { return GameStream().Next(); }
  static int Range(int a, int b) { return GameStream().Range(a, b); }
  static float Range(float a, float b) { return GameStream().Range(a, b); }
  static float Value() { return GameStream().Value(); }
  static glm::vec3 InsideUnitSphere() { return GameStream().InsideUnitSphere(); }
  static glm::vec4 ColorHSV(float hueMin = 0, float hueMax = 1, float satMin = 0, float satMax = 1,
                            float valMin = 0, float valMax = 1) {
    return GameStream().ColorHSV(hueMin, hueMax, satMin, satMax, valMin, valMax);
  }
  static std::string UniqueId() { return GameStream().UniqueId(); }
  // The stream for what only changes how things look.
  static RandomStream& Looks() { return LooksStream(); }
  static RandomStream& Game() { return GameStream(); }

 private:
  static RandomStream& GameStream() { return RandomState::Current().game; }
  static RandomStream& LooksStream() { return RandomState::Current().looks; }
};

}  // namespace botyard
