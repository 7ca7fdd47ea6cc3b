#pragma once
// A material: colour, emission and whether it is lit. Authored as {"color": [r,g,b,a], "emission": [r,g,b],
// "unlit": false} or simply as a colour array. Each renderer holds its own copies, so tints are per renderer.
#include <glm/glm.hpp>

#include "platform/core/FieldCodecFwd.h"

namespace botyard {

struct Material {
  glm::vec4 color{1.0f};
  glm::vec3 emission{0.0f};
  bool unlit = false;
  bool operator==(const Material&) const = default;
};

template <>
struct FieldCodec<Material> {
  static void Read(Material& out, const json& j, LoadContext& ctx);
  static json Write(const Material& m);
};

}  // namespace botyard
