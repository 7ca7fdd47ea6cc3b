#include "platform/render/Material.h"

#include "platform/core/Reflect.h"

namespace botyard {

namespace {

// [r, g, b, a], or [r, g, b] for an opaque colour.
void ReadColour(glm::vec4& out, const json& j, LoadContext& ctx) {
  if (j.is_array() && j.size() == 3) {
    glm::vec3 rgb = out;
    FieldCodec<glm::vec3>::Read(rgb, j, ctx);
    out = glm::vec4(rgb, 1.0f);
    return;
  }
  FieldCodec<glm::vec4>::Read(out, j, ctx);
}

}  // namespace

void FieldCodec<Material>::Read(Material& out, const json& j, LoadContext& ctx) {
  // A bare colour is the common case: most objects only need a tint.
  if (j.is_array()) {
    ReadColour(out.color, j, ctx);
    return;
  }
  if (!j.is_object()) {
    ctx.Error("expected a material: a colour array or {\"color\", \"emission\", \"unlit\"}");
    return;
  }
  for (auto& [key, value] : j.items()) {
    auto scope = ctx.Where("." + key);
    if (key == "color") ReadColour(out.color, value, ctx);
    else if (key == "emission") FieldCodec<glm::vec3>::Read(out.emission, value, ctx);
    else if (key == "unlit") FieldCodec<bool>::Read(out.unlit, value, ctx);
    else ctx.Error("unknown material field \"" + key + "\"");
  }
}

json FieldCodec<Material>::Write(const Material& m) {
  return json{{"color", FieldCodec<glm::vec4>::Write(m.color)},
              {"emission", FieldCodec<glm::vec3>::Write(m.emission)},
              {"unlit", m.unlit}};
}

}  // namespace botyard
