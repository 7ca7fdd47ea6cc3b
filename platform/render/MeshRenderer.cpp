/*
 * Binds the component's content fields to its members by name, and gives the half size of each
 * primitive mesh along its own axes, before any scale.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(MeshRenderer) {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("materials", &MeshRenderer::materials);
  t.Field("castShadow", &MeshRenderer::castShadow);
  t.Field("outline", &MeshRenderer::outline);
}

glm::vec3 HalfExtents(Primitive mesh) {
  switch (mesh) {
    case Primitive::Cylinder:
    case Primitive::Capsule: return {0.5f, 1.0f, 0.5f};
    // Flat: the y half extent is zero, so callers must not divide by it.
    case Primitive::Plane: return {5.0f, 0.0f, 5.0f};
    case Primitive::Box:
    case Primitive::Sphere:
    // Listed without a default; a value outside the enum also gets the half-unit cube below.
    case Primitive::Cone: break;
  }
  return glm::vec3(0.5f);
}

}  // namespace botyard
