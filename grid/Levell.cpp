#include "grid/Levell.h"

#include <algorithm>
#include <cstdio>

#include "flow/GameManager.h"
#include "grid/RobotFactory.h"
#include "grid/TowerController.h"
#include "movement/BallSpawner.h"
#include "platform/core/Reflect.h"
#include "screens/PanelManager.h"

namespace botyard {

namespace {
constexpr float kWinDelay = 2.0f;
constexpr float kPanelDelay = 1.0f;
constexpr float kMostHealth = 1e6f;
constexpr float kLongestRoad = 1e4f;  // world units; a field is about ten across
constexpr float kLongestWait = 60.0f;

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

}  // namespace

// A level a player can finish: a level instance at its root that counts the robots and declares the win, a
// tower to defend, and spawners that release robots along a road, with numbers a level can be played with.
std::string Levell::CheckPlayable(SceneObject& level) {
  if (!level.GetComponent<Levell>()) return "no Levell at its root";
  std::vector<TowerController*> towers;
  level.GetComponentsInChildren(towers, true);
  if (towers.empty()) return "no tower (TowerController)";
  std::vector<BallSpawner*> spawners;
  level.GetComponentsInChildren(spawners, true);
  if (spawners.empty()) return "no robot spawner (BallSpawner)";
  for (BallSpawner* s : spawners) {
    const std::string where = "spawner \"" + s->gameObject()->name + "\"";
    if (!s->track) return where + " has no track";
    if (s->robotTemplates.empty()) return where + " has no robot templates";
    for (const Template& t : s->robotTemplates)
      if (!t) return where + " lists a robot template that does not exist";
  }
  // Numbers no level is made of (all 0, all 1e30) give a field where nothing comes or nothing ends.
  for (TowerController* t : towers)
    if (!(t->totalhealth >= 1 && t->totalhealth <= kMostHealth))
      return "tower \"" + t->gameObject()->name + "\" has health " + Number(t->totalhealth) + " (1 to " +
             Number(kMostHealth) + ")";
  for (BallSpawner* s : spawners) {
    const std::string where = "spawner \"" + s->gameObject()->name + "\"";
    const float length = s->track->Length();
    if (!(length > 0 && length <= kLongestRoad))
      return where + " has a road " + Number(length) + " long (more than 0 up to " + Number(kLongestRoad) + ")";
    if (s->turuhRobotToo < 1) return where + " releases " + std::to_string(s->turuhRobotToo) + " robots";
    if (!(s->huleegeedTuruh > 0 && s->huleegeedTuruh <= kLongestWait))
      return where + " waits " + Number(s->huleegeedTuruh) + " s between robots (more than 0 up to " +
             Number(kLongestWait) + ")";
  }
  return "";
}

BOTYARD_COMPONENT(Levell) {
  t.Field("tatahadBelen", &Levell::tatahadBelen);
  t.Field("levelHealth", &Levell::levelHealth);
  t.State("once", &Levell::once);
  t.Field("confettvfx", &Levell::confettvfx);
  t.Field("spawnedRobots", &Levell::spawnedRobots);
}

void Levell::OnCreate() { instance = this; }

SceneObject* Levell::RobotParent() const {
  RobotFactory* factory = RobotFactory::instance.Get();
  return factory ? factory->gameObject() : nullptr;
}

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
