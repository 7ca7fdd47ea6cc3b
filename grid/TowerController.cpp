/*
 * Keeps a tower's health and the pool of health shared by the level. On start a tower adds its
 * health to the Levell above it, and a hit is then taken from both numbers. When the pool reaches
 * zero the level is lost; a tower that runs out while the pool lasts only breaks. Start has to run
 * before the first hit, since it fills both numbers. The material flash is a separate call that
 * undoes itself by a timer.
 */
#include "grid/TowerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "grid/Levell.h"
#include "movement/CameraShake.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "screens/PanelManager.h"

namespace botyard {

namespace {
constexpr float kPanelDelay = 1.0f;
constexpr float kDamageFlash = 0.2f;
// The camera stands 24 units above the field: a tenth of a unit reads as a knock without blurring the
// robots still walking; losing the level is a harder jolt.
constexpr float kHitShakeTime = 0.2f;
constexpr float kHitShakeAmount = 0.12f;
constexpr float kLossShakeTime = 0.45f;
constexpr float kLossShakeAmount = 0.3f;

glm::vec4 Blend(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }
}  // namespace

BOTYARD_COMPONENT(TowerController) {
  t.Field("healthbar", &TowerController::healthbar);
  t.Field("destroyvfx", &TowerController::destroyvfx);
  t.State("health", &TowerController::health);
  t.Field("totalhealth", &TowerController::totalhealth);
  t.Field("healthUI", &TowerController::healthUI);
  t.Field("percentage", &TowerController::percentage);
  t.Field("fullHealthColor", &TowerController::fullHealthColor);
  t.Field("midHealthColor", &TowerController::midHealthColor);
  t.Field("lowHealthColor", &TowerController::lowHealthColor);
  t.Field("midHealthThreshold", &TowerController::midHealthThreshold);
  t.State("animator", &TowerController::animator);
  t.Field("origMaterials", &TowerController::origMaterials);
  t.Field("damageMaterials", &TowerController::damageMaterials);
}

void TowerController::Start() {
  animator = GetComponent<AnimationController>();
  health = totalhealth;
  if (Levell* level = gameObject()->GetComponentInParent<Levell>()) level->levelHealth += health;
  UpdateHealthBar();
}

void TowerController::UpdateHealthBar() {
  // A tower authored without health has nothing to show: an empty bar rather than a NaN fill.
  const float f = totalhealth > 0.0f ? health / totalhealth : 0.0f;
  if (UiImage* bar = healthUI.Get()) {
    bar->fillAmount = f;
    // The colour runs in two legs that meet at midHealthColor. With a threshold of 0.3, a tower at
    // 30 of 200 has f 0.15 and t 0.5, halfway from low to mid; at 130 of 200 f is 0.65 and t is
    // 0.35 / 0.7, halfway from mid to full.
    if (f <= midHealthThreshold) {
      // The threshold is the divisor here and one minus it is the divisor below, so 0 and 1 are
      // caught first.
      float t = midHealthThreshold == 0.0f ? 0.0f : std::clamp(f / midHealthThreshold, 0.0f, 1.0f);
      bar->color = Blend(lowHealthColor, midHealthColor, t);
    } else {
      float t = midHealthThreshold == 1.0f ? 0.0f
                                           : std::clamp((f - midHealthThreshold) / (1.0f - midHealthThreshold), 0.0f, 1.0f);
      bar->color = Blend(midHealthColor, fullHealthColor, t);
    }
  }
  if (UiText* number = percentage.Get()) {
    if (auto* pulse = number->GetComponent<AnimationController>()) pulse->Play("");
    // Rounded down, so a tower with 0.5 health left shows 0 while it still stands.
    number->text = std::to_string(int(std::floor(f * totalhealth)));
  }
}

void TowerController::GetDamage(float damage) {
  CameraShake::ShakeMain(kHitShakeTime, kHitShakeAmount);
  Feedback::Play(Moment::TowerHit);
  if (AnimationController* a = animator.Get()) a->Play("");
  if (SceneObject* bar = healthbar.Get()) bar->SetActive(true);
  health -= damage;
  Levell* level = gameObject()->GetComponentInParent<Levell>();
  if (level) {
    level->levelHealth -= damage;
    if (level->levelHealth <= 0.0f) {
      // Zeroed so that the redraw below shows an empty bar even if this tower had health of its
      // own left.
      health = 0.0f;
      Die(false);
    }
  }
  UpdateHealthBar();
  if (health <= 0.0f) {
    if (destroyvfx) Engine::Clone(destroyvfx, transform().Position(), transform().Rotation());
    gameObject()->SetActive(false);
  }
}

void TowerController::Die(bool /*fromBomb*/) {
  CameraShake::ShakeMain(kLossShakeTime, kLossShakeAmount);
  Feedback::Play(Moment::TowerBreak);
  if (destroyvfx) Engine::Clone(destroyvfx, transform().Position(), transform().Rotation());
  gameObject()->SetActive(false);
  Lose();
}

void TowerController::Lose() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->gameState = GameState::GameOver;
  gm->RecordLoss(LossCause::TowerDestroyed);
  if (PanelManager* pm = gm->panelManager.Get()) {
    // The game state changes at once, while both panel changes are given the same delay. They run
    // on the panel manager, not on this tower, which Die has already deactivated.
    pm->StartRoutine(pm->_ChangeState(pm->hudPanel, false, kPanelDelay));
    pm->StartRoutine(pm->_ChangeState(pm->gameOverPanel, true, kPanelDelay));
  }
}

void TowerController::ApplyDamageMaterial(SceneObject* /*target*/, glm::vec4 /*color*/) {
  if (auto* mesh = gameObject()->GetComponentInChildren<MeshRenderer>()) mesh->materials = damageMaterials;
  // A second hit during the flash leaves the running timer alone, so the materials return 0.2
  // seconds after the first one.
  if (!IsInvoking(&TowerController::ResetMaterialColor)) Invoke(&TowerController::ResetMaterialColor, kDamageFlash);
}

void TowerController::ResetMaterialColor() {
  if (auto* mesh = gameObject()->GetComponentInChildren<MeshRenderer>()) mesh->materials = origMaterials;
}

}  // namespace botyard
