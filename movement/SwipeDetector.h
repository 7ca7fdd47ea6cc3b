#pragma once
// Turns the primary pointer's press, drag and release into four-way swipes and announces each one to the
// whole game through OnSwipe. A long drag sends a swipe every time its travel since the last one exceeds
// the minimum, unless swipes are looked for only at the release.
#include <glm/glm.hpp>

#include "movement/SwipeData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace botyard {

class SwipeDetector : public Component {
 public:
  glm::vec2 fingerDownPosition{0.0f};  // the pointer as last sampled
  glm::vec2 fingerUpPosition{0.0f};    // the reference: the press, then wherever the last swipe ended
  bool detectSwipeOnlyAfterRelease = false;
  float minDistanceForSwipe = 20.0f;  // pixels along either axis, to be exceeded

  // Class-wide, so a listener needs no detector to subscribe, and it outlives scene reloads: subscribers
  // must drop their Subscription when they go.
  static inline Event<SwipeData> OnSwipe;

  void Update() override;

  void DetectSwipe();
  bool SwipeDistanceCheckMet() const;
  bool IsVerticalSwipe() const;
  float VerticalMovementDistance() const;
  float HorizontalMovementDistance() const;
  void SendSwipe(SwipeDirection direction);

 private:
  // The event's first handler, which does nothing: a raise always has a handler to call, whoever else has
  // come and gone. Declared after the event, so it is made after it.
  static inline Subscription emptySwipeHandler = OnSwipe.Subscribe([](SwipeData) {});
};

}  // namespace botyard
