#pragma once
// The player's comfort settings, kept in the settings store and read where they apply (each is 0 when
// absent, which is the game as it always played):
// - "ReduceMotion": no camera shake, calmer bursts and confetti, no looping pulse or bob;
// - "HighContrast": roads drawn light with dark edges, robots with dark outlines;
// - "JoystickSide": 0 the on-screen stick on the left, 1 on the right.
#include <cstdint>

namespace botyard {

enum class JoystickSide : int32_t { Left = 0, Right = 1 };

struct Accessibility {
  static constexpr const char* kReduceMotionKey = "ReduceMotion";
  static constexpr const char* kHighContrastKey = "HighContrast";
  static constexpr const char* kJoystickSideKey = "JoystickSide";

  // Calmer bursts: this share of the pieces, flying at this share of their speed, for this share of their life.
  static constexpr float kCalmCount = 0.35f;
  static constexpr float kCalmSpeed = 0.5f;
  static constexpr float kCalmLife = 0.6f;

  static bool ReduceMotion();
  static bool HighContrast();
  // Any stored value but 1 reads as the left.
  static JoystickSide Joystick();
};

}  // namespace botyard
