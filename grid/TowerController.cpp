#include "grid/TowerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "grid/Levell.h"
#include "grid/ScreenShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "screens/PanelManager.h"

namespace botyard {

namespace {
constexpr float kPanelDelay = 1.0f;
constexpr float kDamageFlash = 0.2f;
// A hit is a knock that does not blur the robots still walking; losing the level is a harder jolt.
constexpr ScreenShake kHitShake{0.22f, 0.024f};
constexpr ScreenShake kLossShake{0.45f, 0.035f};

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
  t.Field("hitvfx", &TowerController::hitvfx);
  t.Field("hitOffset", &TowerController::hitOffset);
  t.Field("cracks", &TowerController::cracks);
}

void TowerController::Start() {
  animator = GetComponent<AnimationController>();
  health = totalhealth;
  if (Levell* level = gameObject()->GetComponentInParent<Levell>()) level->levelHealth += health;
  UpdateHealthBar();
  UpdateCracks();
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
  ShakeScreen(kHitShake, transform().Position());
  Feedback::Play(Moment::TowerHit);
  // The hit shows on the tower: its squash (the animator's unnamed state), the flash, sparks, the crack.
  if (AnimationController* a = animator.Get()) a->Play("");
  ApplyDamageMaterial(gameObject(), glm::vec4(1.0f));  // the flash is damageMaterials; neither argument is read
  if (hitvfx) Engine::Clone(hitvfx, transform().Position() + transform().Rotation() * hitOffset);
  if (SceneObject* bar = healthbar.Get()) bar->SetActive(true);
  health -= damage;
  bool lost = false;
  Levell* level = gameObject()->GetComponentInParent<Levell>();
  if (level) {
    level->levelHealth -= damage;
    if (level->levelHealth <= 0.0f) {
      health = 0.0f;
      Die(false);
      lost = true;
    }
  }
  UpdateHealthBar();
  UpdateCracks();
  if (health <= 0.0f) {
    // A tower that falls while another still stands breaks as loudly as the last one (Die sounds that one).
    if (!lost) Feedback::Play(Moment::TowerBreak);
    if (destroyvfx) Engine::Clone(destroyvfx, transform().Position(), transform().Rotation());
    gameObject()->SetActive(false);
  }
}

int TowerController::ShownCracks() const {
  const int pieces = int(cracks.size());
  if (pieces == 0 || !(totalhealth > 0.0f) || health >= totalhealth) return 0;
  const float lost = std::clamp(1.0f - health / totalhealth, 0.0f, 1.0f);
  // The first hit already shows a piece. The slack keeps a loss of a whole number of pieces (a quarter of
  // four) from rounding up to the next one.
  return std::clamp(int(std::ceil(lost * float(pieces) - 1e-4f)), 1, pieces);
}

void TowerController::UpdateCracks() {
  const int shown = ShownCracks();
  for (int i = 0; i < int(cracks.size()); ++i)
    if (SceneObject* piece = cracks[size_t(i)].Get()) piece->SetActive(i < shown);
}

void TowerController::Die(bool /*fromBomb*/) {
  ShakeScreen(kLossShake, transform().Position());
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
