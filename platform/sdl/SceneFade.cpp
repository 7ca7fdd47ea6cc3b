#include "platform/sdl/SceneFade.h"

#include <algorithm>
#include <utility>

namespace botyard {

void SceneFade::SceneLoaded(double now, DrawList& lastDrawn) {
  // A second load while the old frame still fades out: that frame stays on screen and goes on darkening
  // (lastDrawn was not drawn since the first load).
  if (ShowsOld(now)) return;
  fromVeil_ = Veil(now);  // a load during a fade-in darkens from where the veil stands
  loadedAt_ = now;
  hasOld_ = !lastDrawn.meshes.empty() || !lastDrawn.ui.empty() || !lastDrawn.lines.empty();
  std::swap(kept_, lastDrawn);
}

bool SceneFade::ShowsOld(double now) const {
  return hasOld_ && loadedAt_ >= 0.0 && now - loadedAt_ < kOutSeconds;
}

float SceneFade::Veil(double now) const {
  if (loadedAt_ < 0.0) return 0.0f;
  const double t = now - loadedAt_;
  if (t < 0.0) return 0.0f;
  // Eased both ways: the dark comes on quickly and lifts slowly at the end.
  if (ShowsOld(now)) {
    const double u = t / kOutSeconds;
    return float(fromVeil_ + (1.0 - fromVeil_) * u * (2.0 - u));
  }
  const double u = std::clamp((t - (hasOld_ ? kOutSeconds : 0.0)) / kInSeconds, 0.0, 1.0);
  return float((1.0 - u) * (1.0 - u));
}

bool SceneFade::AddVeil(DrawList& list, glm::ivec2 size, double now) const {
  const float veil = Veil(now);
  if (veil <= 0.0f) return false;
  UiImageItem item;
  SetRectCorners(item.corners, glm::vec2(0.0f), glm::vec2(size));
  item.colour = glm::vec4(glm::vec3(colour), colour.w * veil);
  list.ui.push_back(UiItem::Image(std::move(item)));
  return true;
}

}  // namespace botyard
