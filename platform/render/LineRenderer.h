#pragma once
// A line through points, drawn as a camera-facing ribbon with depth.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> points;
  bool useWorldSpace = true;  // else points are local to the transform
  float width = 0.1f;
  glm::vec4 color{1.0f};
  bool loop = false;

  std::vector<glm::vec3> WorldPoints() const;
};

}  // namespace botyard
