#include "screens/MapScroll.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Accessibility.h"

namespace botyard {

void MapScroll::SetRange(float low, float high) {
  low_ = low;
  high_ = std::max(low, high);
  Clamp();
}

void MapScroll::Jump(float position) {
  position_ = position;
  velocity_ = 0.0f;
  Clamp();
}

void MapScroll::Press(float finger) {
  held_ = true;
  finger_ = finger;
  travel_ = 0.0f;
  velocity_ = 0.0f;
}

void MapScroll::Drag(float finger, float dt) {
  if (!held_) return;
  // The track moves with the finger: a finger going up brings the levels below it into view.
  const float moved = finger - finger_;
  finger_ = finger;
  travel_ += std::fabs(moved);
  position_ -= moved;
  if (dt > 0.0f) {
    // Smoothed over the last few frames, so one uneven frame does not decide the fling.
    const float now = std::clamp(-moved / dt, -kMaxSpeed, kMaxSpeed);
    velocity_ = 0.5f * velocity_ + 0.5f * now;
  }
  Clamp();
}

void MapScroll::Release() {
  held_ = false;
  // With less motion asked for, the map stops where the finger leaves it: no coast.
  if (std::fabs(velocity_) < kStopSpeed || Accessibility::ReduceMotion()) velocity_ = 0.0f;
}

void MapScroll::Step(float dt) {
  if (held_ || velocity_ == 0.0f || dt <= 0.0f) return;
  position_ += velocity_ * dt;
  velocity_ *= std::pow(kKeptPerSecond, dt);
  if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0.0f;
  Clamp();
}

void MapScroll::Clamp() {
  if (position_ <= low_ || position_ >= high_) {
    // An end stops the coast there (the finger may still pull against it).
    if ((position_ <= low_ && velocity_ < 0.0f) || (position_ >= high_ && velocity_ > 0.0f)) velocity_ = 0.0f;
    position_ = std::clamp(position_, low_, high_);
  }
}

}  // namespace botyard
