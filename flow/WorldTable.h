#pragma once
// The worlds the levels pass through: every world has a name, the first level it starts at and its looks
// (the field and the bands around it, the road, the fence, the yard, the light, the sky, a set of props and
// a music track). A data asset (content/data/worlds.json), read by name.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Record.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"

namespace botyard {

struct WorldLook {
  std::string name;        // shown to the player: "Scrap Meadow"
  int32_t firstLevel = 1;  // the world lasts until the next world's first level
  Material field;          // inside the fences
  Material bands;          // the ground beyond the fences, to every edge of the picture
  Material apron;          // the paved yard the factory stands on
  Material fence;
  glm::vec4 road{1.0f};  // regular levels' roads; bonus levels keep their own
  glm::vec4 sky{1.0f};   // behind everything, where the ground ends (wide screens, the far distance)
  glm::vec4 sunColor{1.0f};
  float sunIntensity = 1.0f;
  glm::vec4 ambient{1.0f};
  Template decor;      // the world's props outside the field; none: the field stands bare
  std::string music;   // the track while a level is played; empty: the scene's own
};

BOTYARD_RECORD(WorldLook) {
  r.Required("name", &WorldLook::name);
  r.Required("firstLevel", &WorldLook::firstLevel);
  r.Required("field", &WorldLook::field);
  r.Required("bands", &WorldLook::bands);
  r.Required("apron", &WorldLook::apron);
  r.Required("fence", &WorldLook::fence);
  r.Required("road", &WorldLook::road);
  r.Required("sky", &WorldLook::sky);
  r.Required("sunColor", &WorldLook::sunColor);
  r.Required("sunIntensity", &WorldLook::sunIntensity);
  r.Required("ambient", &WorldLook::ambient);
  r.Strict("decor", &WorldLook::decor);
  r.Strict("music", &WorldLook::music);
  r.Finish([](WorldLook& w, LoadContext& ctx) {
    if (w.name.empty()) ctx.Error("a world needs a name; left out");
    if (w.firstLevel < 1) ctx.Error("firstLevel " + std::to_string(w.firstLevel) + " is below 1; left out");
    return !w.name.empty() && w.firstLevel >= 1;
  });
}

struct WorldTable {
  // By rising firstLevel, the first at level 1.
  std::vector<WorldLook> worlds;
  // From this level on the worlds come round again: level N plays in the world of level
  // 1 + (N - 1) mod (repeatFrom - 1). 0: the last world lasts for ever.
  int32_t repeatFrom = 0;

  // The world level `level` plays in (levels below 1 count as 1), or -1 when the table has none.
  int IndexFor(int level) const;
};

BOTYARD_RECORD(WorldTable) {
  r.Field("worlds", &WorldTable::worlds);
  r.Field("repeatFrom", &WorldTable::repeatFrom);
  r.Finish([](WorldTable& t, LoadContext& ctx) {
    // Out of order, the table would not say which world a level is in: such a world is left out.
    std::vector<WorldLook> kept;
    for (WorldLook& w : t.worlds) {
      const int after = kept.empty() ? 0 : kept.back().firstLevel;
      if (kept.empty() && w.firstLevel != 1) {
        ctx.Error("worlds: the first world starts at level " + std::to_string(w.firstLevel) +
                  "; it must start at 1, so \"" + w.name + "\" is left out");
      } else if (w.firstLevel <= after) {
        ctx.Error("worlds: \"" + w.name + "\" starts at level " + std::to_string(w.firstLevel) +
                  ", not after the world before it (" + std::to_string(after) + "); left out");
      } else {
        kept.push_back(std::move(w));
      }
    }
    t.worlds = std::move(kept);
    if (t.repeatFrom != 0 && (t.worlds.empty() || t.repeatFrom <= t.worlds.back().firstLevel)) {
      ctx.Error("repeatFrom " + std::to_string(t.repeatFrom) + " must come after the last world's first level; " +
                "the last world lasts for ever");
      t.repeatFrom = 0;
    }
    return true;
  });
}

}  // namespace botyard
