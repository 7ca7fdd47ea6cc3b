#pragma once
// A material: colour, emission and whether it is lit. Authored as {"color": [r,g,b,a], "emission": [r,g,b],
// "unlit": false} or simply as its colour [r,g,b,a]. Each renderer holds its own copies, so tints are per
// renderer.
#include <glm/glm.hpp>

#include "platform/core/Record.h"

namespace botyard {

struct Material {
  glm::vec4 color{1.0f};
  // Light the surface gives off, added to its colour per channel; not a colour itself, so it may pass 1.
  glm::vec3 emission{0.0f};
  bool unlit = false;
  bool operator==(const Material&) const = default;
};

BOTYARD_RECORD(Material) {
  r.Field("color", &Material::color);
  r.Field("emission", &Material::emission);
  r.Field("unlit", &Material::unlit);
}

// The record, or its colour alone: most objects only need a tint.
template <>
struct FieldCodec<Material> {
  static void Read(Material& out, const json& j, LoadContext& ctx);
  static json Write(const Material& m) { return WriteRecord(m); }
  static std::string Name() { return "Material, or its colour [r, g, b, a]"; }
};

}  // namespace botyard
