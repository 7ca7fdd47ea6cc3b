#include "grid/LevelSlider.h"

#include <cmath>

#include "flow/GameManager.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(LevelSlider) {
  t.Field("player", &LevelSlider::player);
  t.Field("target", &LevelSlider::target);
  t.Field("fill", &LevelSlider::fill);
  t.Field("offset", &LevelSlider::offset);
  t.State("totalDistance", &LevelSlider::totalDistance);
}

namespace {
// A reference reads null once its object is gone; an object on its way out during the destruction pass
// counts as gone already.
bool Exists(const Ref<SceneObject>& r) {
  const SceneObject* o = r.Get();
  return o && !o->IsDestroyed();
}
}  // namespace

void LevelSlider::Start() {
  if (CheckTargetsExist())
    totalDistance = glm::distance(player->transform.Position(), target->transform.Position());
}

void LevelSlider::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play || !CheckTargetsExist()) return;
  if (UiImage* image = fill.Get()) image->fillAmount = Progress();
}

bool LevelSlider::CheckTargetsExist() const { return Exists(player) && Exists(target); }

float LevelSlider::Progress() const {
  if (!CheckTargetsExist()) return 0.0f;
  // With nothing to cover there is no progress to show, rather than the 0/0 of the plain ratio. A distance
  // that is not a finite positive number (never measured, objects sent to infinity) is treated the same.
  if (!(totalDistance > 0.0f) || !std::isfinite(totalDistance)) return 0.0f;
  const float distance = glm::distance(player->transform.Position(), target->transform.Position());
  const float progress = 1.0f - distance / totalDistance;
  return progress >= 0.0f ? progress : 0.0f;  // also NaN
}

}  // namespace botyard
