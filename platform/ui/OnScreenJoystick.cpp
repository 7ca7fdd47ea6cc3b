/*
 * Turns pointer presses on the base rect into a stick vector and draws the handle from it. Each
 * update first settles which side the base is on, then starts, ends or continues a drag, and last
 * moves the handle. All of them share input_, which the outputs read through the dead zone and
 * snapping.
 */
#include "platform/ui/OnScreenJoystick.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

namespace botyard {

BOTYARD_COMPONENT(OnScreenJoystick) {
  t.Field("handleRange", &OnScreenJoystick::handleRange);
  t.Field("deadZone", &OnScreenJoystick::deadZone);
  t.Field("snapX", &OnScreenJoystick::snapX);
  t.Field("snapY", &OnScreenJoystick::snapY);
  t.Field("handle", &OnScreenJoystick::handle);
}

namespace {
// cos 67.5°: an axis counts while the stick is within 67.5° of it, which splits the circle into eight
// equal 45° sectors when both axes snap.
constexpr float kSnapCos = 0.38268343f;
}  // namespace

// With snapping, input (0.6, 0.2) has length 0.63 and threshold 0.24, so x reads 1 and y reads 0.
// Input (0.5, 0.5) passes on both axes and reads (1, 1), which is longer than 1.
float OnScreenJoystick::Output(int axis, bool snap) const {
  float length = glm::length(input_);
  if (length <= deadZone || length == 0.0f) return 0.0f;
  float v = input_[axis];
  if (!snap) return v;
  if (std::abs(v) <= kSnapCos * length) return 0.0f;
  return v > 0.0f ? 1.0f : -1.0f;
}

float OnScreenJoystick::Horizontal() const { return Output(0, snapX); }
float OnScreenJoystick::Vertical() const { return Output(1, snapY); }

void OnScreenJoystick::OnEnable() { PlaceOnSide(); }

// Runs on enable and on every update, so a rect that is not placed yet is tried again and a
// changed setting takes effect during play. The first successful call saves the authored values
// and goes on to apply the side; later calls stop early while the side is unchanged.
void OnScreenJoystick::PlaceOnSide() {
  UiRect* base = GetComponent<UiRect>();
  if (!base || !base->Placed()) return;
  if (!placed_) {
    authoredAnchorMin_ = base->anchorMin;
    authoredAnchorMax_ = base->anchorMax;
    authoredPivot_ = base->pivot;
    authoredPosition_ = base->AnchoredPosition();
    placed_ = true;
  } else if (Accessibility::Joystick() == side_) {
    return;
  }
  side_ = Accessibility::Joystick();
  const bool mirror = side_ == JoystickSide::Right;
  // Starting from the authored values each time keeps repeated switches from adding up.
  base->anchorMin = authoredAnchorMin_;
  base->anchorMax = authoredAnchorMax_;
  base->pivot = authoredPivot_;
  glm::vec2 position = authoredPosition_;
  if (mirror) {
    // Min and max trade places so that min stays the smaller: anchors 0 to 0.25 become 0.75 to 1.
    base->anchorMin.x = 1.0f - authoredAnchorMax_.x;
    base->anchorMax.x = 1.0f - authoredAnchorMin_.x;
    base->pivot.x = 1.0f - authoredPivot_.x;
    position.x = -position.x;
  }
  base->SetAnchoredPosition(position);
  // A stick held while it moves would read the finger against its new place.
  dragging_ = false;
  input_ = glm::vec2(0.0f);
}

void OnScreenJoystick::Update() {
  PlaceOnSide();
  UiRect* base = GetComponent<UiRect>();
  Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!canvas) canvas = Canvas::Main();
  if (!base || !canvas) return;
  const glm::vec2 point = canvas->ScreenToCanvas(glm::vec2(Input::PointerPosition()));
  if (Input::PointerWentDown() && CanvasGroup::EffectiveInteractable(gameObject()) &&
      base->ContainsWorldPoint(point))
    dragging_ = true;
  // Checking the held state as well ends the drag even when no release was seen. Without a drag
  // input_ is left alone, so a value from SetRawInput stays.
  if (dragging_ && (Input::PointerWentUp() || !Input::PointerHeld())) {
    dragging_ = false;
    input_ = glm::vec2(0.0f);
  } else if (dragging_) {
    // Offset in the base's own plane, so a scaled or rotated base measures in its own units.
    glm::vec2 local(transform().InverseTransformPoint(glm::vec3(point, transform().Position().z)));
    UiRectArea r = base->Rect();
    glm::vec2 centre = r.min + r.size * 0.5f;
    float radius = 0.5f * std::min(r.size.x, r.size.y) * handleRange;
    // With radius 100, an offset of (30, 40) gives (0.3, 0.4), and (300, 400) is clipped to (0.6,
    // 0.8). A radius of 0 gives no input instead of a division by zero.
    glm::vec2 v = radius > 0.0f ? (local - centre) / radius : glm::vec2(0.0f);
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    input_ = v;
  }
  MoveHandle();
}

void OnScreenJoystick::MoveHandle() {
  SceneObject* h = handle.Get();
  UiRect* base = GetComponent<UiRect>();
  // The position below is in the base's local space, so it fits only a direct child.
  if (!h || !base || h->Parent() != gameObject()) return;
  UiRectArea r = base->Rect();
  float radius = 0.5f * std::min(r.size.x, r.size.y) * handleRange;
  glm::vec2 p = r.min + r.size * 0.5f + input_ * radius;
  h->transform.localPosition.x = p.x;
  h->transform.localPosition.y = p.y;
}

// Drops the drag and centres the handle, so the stick does not come back still held.
void OnScreenJoystick::OnDisable() {
  dragging_ = false;
  input_ = glm::vec2(0.0f);
  MoveHandle();
}

}  // namespace botyard
