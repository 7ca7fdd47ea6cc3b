#pragma once
// Where every tracked robot will stand, frame by frame, over the next few seconds: worked out once per look
// so that trying out many throws costs one table lookup per robot and frame.
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/RobotTracker.h"

namespace botyard {

class RobotForecast {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  // `lead`: the robots walk on at the pace seen; otherwise they are taken to stay where they are.
  RobotForecast(const RobotTracker& tracker, float seconds, bool lead);

  size_t Count() const { return colours_.size(); }
  int Frames() const { return frames_; }
  // Ground point of robot i, f frames from now (the last frame forecast when f lies beyond it).
  glm::vec2 At(size_t i, int f) const { return points_[i * size_t(frames_) + size_t(Clamp(f))]; }
  enum State : char { Gone = 0, Walking = 1, Dying = 2 };
  // Walking its road; Dying: standing at a tower about to burst (the hook can still take it, to no avail).
  State StateAt(size_t i, int f) const { return State(states_[i * size_t(frames_) + size_t(Clamp(f))]); }
  PlaceableObjectType Colour(size_t i) const { return colours_[i]; }
  int Road(size_t i) const { return roads_[i]; }
  float Distance(size_t i) const { return distances_[i]; }  // along its road, now
  // The frames (clamped as At clamps them) between which robot i may stand inside the box [lo, hi], of
  // those from `from` to `to`: outside [first, last] it is not in it. False when it is in it at none.
  bool MayBeIn(size_t i, int from, int to, glm::vec2 lo, glm::vec2 hi, int& first, int& last) const;

 private:
  int Clamp(int f) const { return f < 0 ? 0 : (f >= frames_ ? frames_ - 1 : f); }

  // Each robot's ground points are boxed in blocks of this many frames, to rule it out of a throw cheaply.
  static constexpr int kBlock = 16;

  int frames_ = 1, blocks_ = 1;
  std::vector<glm::vec2> points_;
  std::vector<glm::vec2> blockLo_, blockHi_;  // [robot * blocks_ + block]
  std::vector<char> states_;
  std::vector<PlaceableObjectType> colours_;
  std::vector<int> roads_;
  std::vector<float> distances_;
};

}  // namespace botyard
