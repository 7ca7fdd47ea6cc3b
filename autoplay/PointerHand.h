#pragma once
// The autoplayer's finger: a press, a drag along an eased arc the eye can follow, a hold and a release, fed
// into the engine's pointer queue frame by frame exactly as the front end feeds a real finger. The press
// frame carries no movement (the controller anchors the drag where the finger lands), and the release never
// shares a frame with the last movement (a moved-and-lifted finger would skip that last step).
#include <cstdint>

#include <glm/glm.hpp>

namespace botyard {

class PointerHand {
 public:
  void Press(glm::vec2 at, double now);
  // Moves the finger to `to` over `seconds`; `arc` pixels of sideways bow halfway, as a thumb swings.
  void DragTo(glm::vec2 to, double now, double seconds, float arc);
  void Release(double now);
  // Ends a drag where the finger is.
  void Stop() { moving_ = false; }
  // Queues this frame's point of a drag under way. Call once a frame, before deciding anything.
  void Step(double now);

  bool Down() const { return down_; }
  bool Moving() const { return moving_; }
  bool CanRelease(double now) const { return down_ && !moving_ && now > lastMove_; }
  glm::vec2 Position() const { return at_; }
  // Every pointer event queued so far.
  int64_t Events() const { return events_; }

 private:
  bool down_ = false;
  bool moving_ = false;
  glm::vec2 at_{0}, from_{0}, to_{0};
  double start_ = 0, end_ = 0, lastMove_ = -1;
  float arc_ = 0;
  int64_t events_ = 0;
};

}  // namespace botyard
