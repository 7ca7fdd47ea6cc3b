#pragma once
// A directional light shining along its transform's forward, with an ambient term for the scene.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

class Light : public Component {
 public:
  // Colours in the one notation of content, [r, g, b, a]; a light has no use for the alpha.
  glm::vec4 color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;
  glm::vec4 ambient{0.38f, 0.42f, 0.5f, 1.0f};

  static Light* Main();
};

}  // namespace botyard
