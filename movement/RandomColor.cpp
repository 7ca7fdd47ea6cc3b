/*
 * Draws one random tint from six authored HSV bounds and writes it to the object's own
 * MeshRenderer, if it has one. The bounds meet the same range test twice. The content check names
 * the bad ones, and creation then clamps each bound, so the draw stays in range even for bounds
 * that fail the check.
 */
#include "movement/RandomColor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"

namespace botyard {

namespace {
// NaN fails both comparisons, so it counts as out of range here and is reported by the check
// below.
bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

// A bound outside 0 … 1 would give channels below 0 or above 1, and NaN a NaN colour: it is held to the
// range instead (NaN to 0).
float ToUnitRange(float v) { return InUnitRange(v) ? v : (v > 1.0f ? 1.0f : 0.0f); }
}  // namespace

BOTYARD_COMPONENT(RandomColor) {
  t.Field("hueMin", &RandomColor::hueMin);
  t.Field("hueMax", &RandomColor::hueMax);
  t.Field("saturationMin", &RandomColor::saturationMin);
  t.Field("saturationMax", &RandomColor::saturationMax);
  t.Field("valueMin", &RandomColor::valueMin);
  t.Field("valueMax", &RandomColor::valueMax);
  t.Check([](const RandomColor& c) -> std::string {
    const std::pair<const char*, float> bounds[] = {{"hueMin", c.hueMin},           {"hueMax", c.hueMax},
                                                    {"saturationMin", c.saturationMin}, {"saturationMax", c.saturationMax},
                                                    {"valueMin", c.valueMin},       {"valueMax", c.valueMax}};
    std::string bad;
    // Collects every bad bound into one message: hueMin 1.5 with valueMax -1 gives "hueMin,
    // valueMax must be from 0 to 1".
    for (auto& [name, value] : bounds)
      if (!InUnitRange(value)) bad += (bad.empty() ? "" : ", ") + std::string(name);
    return bad.empty() ? "" : bad + " must be from 0 to 1";
  });
}

void RandomColor::OnCreate() {
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) return;
  renderer->material().color =
      Random::Looks().ColorHSV(ToUnitRange(hueMin), ToUnitRange(hueMax), ToUnitRange(saturationMin),
                       ToUnitRange(saturationMax), ToUnitRange(valueMin), ToUnitRange(valueMax));
}

}  // namespace botyard
