/*
 * Computes a rect's size and position from its anchors, pivot and parent rect. Sizes are worked
 * out on each call by climbing the parent chain, and nothing is cached, so a change to a parent
 * shows at once. Positions live in the transform, which the anchored position is converted to and
 * from.
 */
#include "platform/ui/UiRect.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

namespace botyard {

BOTYARD_COMPONENT(UiRect) {
  t.Field("anchorMin", &UiRect::anchorMin);
  t.Field("anchorMax", &UiRect::anchorMax);
  t.Field("pivot", &UiRect::pivot);
  t.Field("sizeDelta", &UiRect::sizeDelta);
  t.Field("anchoredPosition", &UiRect::anchoredPosition);
}

void UiRect::OnCreate() {
  if (ParentRect()) SetAnchoredPosition(anchoredPosition);
  applied_ = true;
}

UiRect* UiRect::ParentRect() const {
  SceneObject* p = gameObject() ? gameObject()->Parent() : nullptr;
  return p ? p->GetComponent<UiRect>() : nullptr;
}

// For a parent 200 wide, anchors 0.25 to 0.75 and a sizeDelta of 10, the width is 200 * 0.5 + 10 =
// 110.
glm::vec2 UiRect::Size() const {
  if (UiRect* parent = ParentRect()) return parent->Size() * (anchorMax - anchorMin) + sizeDelta;
  return sizeDelta;
}

// The inverse of Size: in that same parent, a width of 50 needs a sizeDelta of -50, so negative
// values are normal.
void UiRect::SetSize(const glm::vec2& size) {
  UiRect* parent = ParentRect();
  sizeDelta = parent ? size - parent->Size() * (anchorMax - anchorMin) : size;
}

UiRectArea UiRect::Rect() const {
  glm::vec2 size = Size();
  return UiRectArea{-pivot * size, size};
}

glm::vec2 UiRect::AnchorReference() const {
  UiRect* parent = ParentRect();
  if (!parent) return glm::vec2(0.0f);
  UiRectArea area = parent->Rect();
  // Parent 200 wide with pivot 0.5: min is -100. Anchors 0 and 1 with pivot 0.5 mix to 0.5, giving
  // a reference of 0.
  return area.min + area.size * glm::mix(anchorMin, anchorMax, pivot);
}

glm::vec2 UiRect::AnchoredPosition() const {
  return glm::vec2(transform().localPosition) - AnchorReference();
}

void UiRect::SetAnchoredPosition(const glm::vec2& p) {
  glm::vec2 local = AnchorReference() + p;
  // Only x and y are written; z keeps its value.
  transform().localPosition.x = local.x;
  transform().localPosition.y = local.y;
}

void UiRect::WorldCorners(glm::vec3 out[4]) const {
  UiRectArea r = Rect();
  glm::mat4 m = transform().LocalToWorld();
  glm::vec2 max = r.Max();
  const glm::vec2 local[4] = {r.min, {max.x, r.min.y}, max, {r.min.x, max.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
}

bool UiRect::ContainsWorldPoint(const glm::vec2& canvasPoint) const {
  // Solve origin + u·ex + v·ey = point in x and y: the rect's plane seen along z, so tilted and rotated
  // rects are hit where they are drawn.
  glm::mat4 m = transform().LocalToWorld();
  glm::vec2 origin(m[3]);
  glm::vec2 ex(m[0]), ey(m[1]);
  float det = ex.x * ey.y - ey.x * ex.y;
  if (std::abs(det) < 1e-12f) return false;  // seen edge-on, or scaled to nothing
  glm::vec2 d = canvasPoint - origin;
  // Cramer's rule for u and v, which are in the rect's own units and compare directly with Rect().
  glm::vec2 local((d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det);
  UiRectArea r = Rect();
  glm::vec2 max = r.Max();
  return local.x >= r.min.x && local.x <= max.x && local.y >= r.min.y && local.y <= max.y;
}

}  // namespace botyard
