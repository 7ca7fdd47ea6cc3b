/*
 * Samples the pointer into two positions, a moving one and a reference, and raises a swipe when
 * they lie far enough apart. Update does the sampling and calls DetectSwipe, which measures, picks
 * a direction, raises the event and moves the reference up. Both positions are shared state, so
 * they must be sampled before DetectSwipe runs.
 */
#include "movement/SwipeDetector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(SwipeDetector) {
  t.State("fingerDownPosition", &SwipeDetector::fingerDownPosition);
  t.State("fingerUpPosition", &SwipeDetector::fingerUpPosition);
  t.Field("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease);
  t.Field("minDistanceForSwipe", &SwipeDetector::minDistanceForSwipe);
  t.Check([](const SwipeDetector& d) -> std::string {
    return d.minDistanceForSwipe >= 0.0f ? "" : "minDistanceForSwipe must be 0 or more";
  });
}

namespace {
glm::vec2 Pointer() { return glm::vec2(Input::PointerPosition()); }
}  // namespace

void SwipeDetector::Update() {
  if (Input::PointerWentDown()) {
    fingerUpPosition = Pointer();
    fingerDownPosition = Pointer();
  }
  if (!detectSwipeOnlyAfterRelease && Input::PointerHeld()) {
    fingerDownPosition = Pointer();
    DetectSwipe();
  }
  // Where swipes are also sent during the drag, only the travel since the last one is left to
  // measure here.
  if (Input::PointerWentUp()) {
    fingerDownPosition = Pointer();
    DetectSwipe();
  }
}

void SwipeDetector::DetectSwipe() {
  if (!SwipeDistanceCheckMet()) return;
  SwipeDirection direction;
  // Zero cannot reach the else sides: the chosen axis has the larger travel, which is above a
  // minimum of at least 0.
  if (IsVerticalSwipe())
    direction = fingerDownPosition.y - fingerUpPosition.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
  else
    direction = fingerDownPosition.x - fingerUpPosition.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
  SendSwipe(direction);
  // Must follow the raise, which still reports the old reference as EndPosition.
  fingerUpPosition = fingerDownPosition;
}

bool SwipeDetector::SwipeDistanceCheckMet() const {
  // A finger that has not moved has not swiped, whatever the minimum says: a negative one would otherwise
  // send a swipe every frame the finger is held still.
  const float minimum = std::max(minDistanceForSwipe, 0.0f);
  // Each axis is tested alone: with a minimum of 20, a move of (15, 15) sends nothing, though it
  // is about 21 pixels long.
  return VerticalMovementDistance() > minimum || HorizontalMovementDistance() > minimum;
}

// An exact diagonal counts as horizontal.
bool SwipeDetector::IsVerticalSwipe() const { return VerticalMovementDistance() > HorizontalMovementDistance(); }

float SwipeDetector::VerticalMovementDistance() const { return std::fabs(fingerDownPosition.y - fingerUpPosition.y); }

float SwipeDetector::HorizontalMovementDistance() const { return std::fabs(fingerDownPosition.x - fingerUpPosition.x); }

void SwipeDetector::SendSwipe(SwipeDirection direction) {
  OnSwipe.Raise(SwipeData{fingerDownPosition, fingerUpPosition, direction});
}

}  // namespace botyard
