#include "grid/Levell.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "platform/core/Reflect.h"
#include "screens/PanelManager.h"

namespace botyard {

namespace {
constexpr float kWinDelay = 2.0f;
constexpr float kPanelDelay = 1.0f;
}  // namespace

BOTYARD_COMPONENT(Levell) {
  t.Field("tatahadBelen", &Levell::tatahadBelen);
  t.Field("levelHealth", &Levell::levelHealth);
  t.Field("confettvfx", &Levell::confettvfx);
  t.Field("spawnedRobots", &Levell::spawnedRobots);
}

void Levell::OnCreate() { instance = this; }

void Levell::RemoveRobot(Ref<SceneObject> game) {
  // The list is the level's (through the instance); the count is this component's. In the game they are
  // the same component, since every caller goes through the instance.
  Levell* level = instance.Get();
  if (!level) level = this;
  std::vector<Ref<SceneObject>>& robots = level->spawnedRobots;
  if (!robots.empty()) {
    auto it = std::find(robots.begin(), robots.end(), game);
    if (it != robots.end()) robots.erase(it);
    if (tatahadBelen > 0) --tatahadBelen;
    if (tatahadBelen != 0) return;
  } else if (tatahadBelen != 0) {
    return;
  }
  if (!robots.empty()) return;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::GameOver) return;
  Invoke(&Levell::Win, kWinDelay);
}

void Levell::Win() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // A level lost while its win was pending stays lost: no confetti, no completion, no second end panel.
  if (gm->gameState == GameState::GameOver) return;
  if (SceneObject* confetti = confettvfx.Get()) confetti->SetActive(true);
  gm->gameState = GameState::Completed;
  if (PanelManager* pm = gm->panelManager.Get()) {
    pm->StartRoutine(pm->_ChangeState(pm->hudPanel, false, kPanelDelay));
    pm->StartRoutine(pm->_ChangeState(pm->levelCompletePanel, true, kPanelDelay));
  }
}

}  // namespace botyard
