/*
 * Turns a press, an eased drag and a release into queued pointer events, with at_ carrying the
 * finger's position and lastMove_ the latest event's time between calls.
 */
#include "autoplay/PointerHand.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"

namespace botyard {

void PointerHand::Press(glm::vec2 at, double now) {
  at_ = at;
  down_ = true;
  moving_ = false;
  lastMove_ = now;
  Input::QueuePointerDown(at);
  ++events_;
}

void PointerHand::DragTo(glm::vec2 to, double now, double seconds, float arc) {
  from_ = at_;
  to_ = to;
  start_ = now;
  // At least a millisecond, so Step never divides by zero.
  end_ = now + std::max(seconds, 1e-3);
  arc_ = arc;
  moving_ = down_;
}

void PointerHand::Step(double now) {
  if (!moving_ || now <= lastMove_) return;
  const float u = float(std::clamp((now - start_) / (end_ - start_), 0.0, 1.0));
  const float eased = u * u * (3.0f - 2.0f * u);
  // Halfway, eased is 0.5 and the sine 1: the midpoint shifted by arc_ in y.
  at_ = from_ + (to_ - from_) * eased + glm::vec2(0.0f, arc_ * std::sin(3.14159265f * u));
  Input::QueuePointerMove(at_);
  ++events_;
  lastMove_ = now;
  if (u >= 1.0f) moving_ = false;
}

void PointerHand::Release(double now) {
  if (!down_) return;
  Input::QueuePointerUp(at_);
  ++events_;
  down_ = moving_ = false;
  lastMove_ = now;
}

}  // namespace botyard
