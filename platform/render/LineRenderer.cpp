/*
 * Binds the line's fields and hands out its points in world space.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(LineRenderer) {
  t.Field("points", &LineRenderer::points);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Field("width", &LineRenderer::width);
  t.Field("color", &LineRenderer::color);
  t.Field("loop", &LineRenderer::loop);
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
  // Points already in world space, or without an owning object, are returned as they stand; the
  // others are transformed with w = 1 so that translation applies.
  if (useWorldSpace || !gameObject()) return points;
  const glm::mat4 toWorld = transform().LocalToWorld();
  std::vector<glm::vec3> out;
  out.reserve(points.size());
  for (const glm::vec3& p : points) out.emplace_back(toWorld * glm::vec4(p, 1.0f));
  return out;
}

}  // namespace botyard
