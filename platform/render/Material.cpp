/*
 * Reads a material from either authored form; a bare colour array sets `color` alone, leaving
 * emission and unlit as `out` had them.
 */
#include "platform/render/Material.h"

namespace botyard {

void FieldCodec<Material>::Read(Material& out, const json& j, LoadContext& ctx) {
  if (j.is_array()) FieldCodec<glm::vec4>::Read(out.color, j, ctx);
  else if (j.is_object()) ReadRecord(out, j, ctx);
  else ctx.Error("expected a material: its colour [r, g, b, a] or {\"color\", \"emission\", \"unlit\"}");
}

}  // namespace botyard
