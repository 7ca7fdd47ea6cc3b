#pragma once
// The on-screen joystick: a base rect and a handle (a child) that follows the pointer within `handleRange` of
// the base's radius. A press inside the base rect grabs the stick; while held, the raw input is the
// pointer's offset from the base's centre over that radius, clipped to the unit circle; on release it goes
// back to 0. Horizontal() and Vertical() are signed outputs in [-1, 1]:
// - dead zone: when the raw input's length is at most `deadZone`, both outputs are 0 (beyond it the input
//   passes as it is, without rescaling);
// - snapping (per axis): an axis reads -1, 0 or 1: its sign while the stick points within 67.5° of that axis,
//   else 0, so with both snaps on the stick has eight directions.
// The stick sits where it was authored, or mirrored across the middle of the screen when the player keeps it
// on the other side (Accessibility::Joystick(): the authored place is the left one).
#include <glm/glm.hpp>

#include "platform/core/Accessibility.h"
#include "platform/core/Component.h"

namespace botyard {

class OnScreenJoystick : public Component {
 public:
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  bool snapX = false;
  bool snapY = false;
  Ref<SceneObject> handle;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  float Horizontal() const;
  float Vertical() const;
  glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // For tests and scripted input: sets the raw input (before dead zone and snapping).
  void SetRawInput(const glm::vec2& v) { input_ = v; }
  glm::vec2 RawInput() const { return input_; }
  bool IsDragging() const { return dragging_; }

 private:
  // The input after the dead zone, then one axis snapped when asked.
  float Output(int axis, bool snap) const;
  void MoveHandle();
  // Puts the base on the stored side; the authored place is kept the first time.
  void PlaceOnSide();

  glm::vec2 input_{0.0f};
  bool dragging_ = false;
  bool placed_ = false;
  JoystickSide side_ = JoystickSide::Left;
  glm::vec2 authoredAnchorMin_{0.0f}, authoredAnchorMax_{0.0f}, authoredPivot_{0.0f}, authoredPosition_{0.0f};
};

}  // namespace botyard
