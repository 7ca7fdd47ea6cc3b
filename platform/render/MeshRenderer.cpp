/*
 * Binds the mesh, materials and shadow flag to the field names content uses.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(MeshRenderer) {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("materials", &MeshRenderer::materials);
  t.Field("castShadow", &MeshRenderer::castShadow);
}

}  // namespace botyard
