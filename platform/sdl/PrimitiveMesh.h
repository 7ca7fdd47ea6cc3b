#pragma once
// The unit primitives as triangle meshes with normals, generated once at start-up (sizes in DrawList.h).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdl/DrawList.h"

namespace botyard {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside

  // `segments` around the y axis for the round kinds (sphere, cylinder, capsule, cone).
  static PrimitiveMesh Build(PrimitiveKind kind, int segments = 32);
};

}  // namespace botyard
