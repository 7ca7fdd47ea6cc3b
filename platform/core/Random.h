#pragma once
// The one seeded random generator (xoshiro256**, so a seed gives the same numbers on every platform).
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace botyard {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t Next();
  // Integer in [a, b); a when b <= a.
  static int Range(int a, int b);
  // Float in [a, b] (both bounds included).
  static float Range(float a, float b);
  static float Value() { return Range(0.0f, 1.0f); }
  static glm::vec3 InsideUnitSphere();
  // Colour from hue, saturation and value ranges, each 0..1, alpha 1.
  static glm::vec4 ColorHSV(float hueMin = 0, float hueMax = 1, float satMin = 0, float satMax = 1,
                            float valMin = 0, float valMax = 1);
  // 32 hexadecimal digits, in the 8-4-4-4-12 layout.
  static std::string UniqueId();

 private:
  static uint64_t state_[4];
};

}  // namespace botyard
