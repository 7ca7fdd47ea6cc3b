#pragma once
// Draws a primitive mesh (unit sized, centred: box 1×1×1, sphere diameter 1, cylinder and capsule height 2
// and diameter 1 along y, cone height 1 base diameter 1, plane 10×10 on xz) with its materials. The
// materials are values: a clone of a template gets its own copies, so tinting one robot leaves the others
// alone, and swapping the whole array (a skin) is a plain assignment.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/render/Material.h"

namespace botyard {

enum class Primitive { Box, Sphere, Cylinder, Capsule, Cone, Plane };
BOTYARD_ENUM_NAMES(Primitive, "Box", "Sphere", "Cylinder", "Capsule", "Cone", "Plane");

// Half the size of a unit primitive along each local axis: the box it fills, centred on its object.
glm::vec3 HalfExtents(Primitive mesh);

class MeshRenderer : public Component {
 public:
  Primitive mesh = Primitive::Box;
  std::vector<Material> materials{Material{}};
  bool castShadow = true;
  // Drawn with a dark outline in the high-contrast play field (Accessibility::HighContrast): the parts that
  // give a robot its silhouette.
  bool outline = false;

  Material& material() {
    if (materials.empty()) materials.emplace_back();
    return materials.front();
  }
};

}  // namespace botyard
