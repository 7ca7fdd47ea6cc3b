#include "platform/ui/UiWorldAnchor.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace botyard {

BOTYARD_COMPONENT(UiWorldAnchor) {
  t.Field("target", &UiWorldAnchor::target);
  t.Field("followPoint", &UiWorldAnchor::followPoint);
  t.Field("point", &UiWorldAnchor::point);
  t.Field("worldOffset", &UiWorldAnchor::worldOffset);
  t.Field("screenOffset", &UiWorldAnchor::screenOffset);
  t.Field("keepInside", &UiWorldAnchor::keepInside);
}

void UiWorldAnchor::Follow(SceneObject* object) {
  target = object;
  followPoint = false;
}

void UiWorldAnchor::FollowPoint(const glm::vec3& world) {
  point = world;
  followPoint = true;
}

// Placed at once as well, so that a rect switched on after this frame's LateUpdate is not drawn once where
// it was left.
void UiWorldAnchor::OnEnable() { Place(); }

void UiWorldAnchor::LateUpdate() { Place(); }

bool UiWorldAnchor::CanvasPoint(glm::vec2& out) const {
  glm::vec3 world;
  if (followPoint) {
    world = point;
  } else if (SceneObject* o = target.Get()) {
    world = o->transform.Position();
  } else {
    return false;
  }
  const Camera* camera = Camera::Main();
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  if (!camera || !canvas) return false;
  const glm::vec3 screen = camera->WorldToScreenPoint(world + worldOffset);
  if (screen.z <= 0.0f) return false;  // behind the camera the projection mirrors through the centre
  out = canvas->ScreenToCanvas(glm::vec2(screen)) + screenOffset;
  return true;
}

bool UiWorldAnchor::Place() {
  glm::vec2 p;
  if (!CanvasPoint(p)) return false;
  if (keepInside) {
    const UiRect* rect = GetComponent<UiRect>();
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (rect && canvas) {
      const glm::mat4 m = transform().LocalToWorld();
      const glm::vec2 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
      const UiRectArea area = rect->Rect();
      const glm::vec2 lo = -area.min * scale;  // pivot's distance from the rect's left and bottom edges
      const glm::vec2 hi = glm::vec2(canvas->Width(), canvas->Height()) - area.Max() * scale;
      // A rect larger than the canvas keeps its left and bottom edges on screen.
      p = glm::max(glm::min(p, hi), lo);
    }
  }
  const float z = transform().Position().z;
  transform().SetPosition(glm::vec3(p, z));
  return true;
}

}  // namespace botyard
