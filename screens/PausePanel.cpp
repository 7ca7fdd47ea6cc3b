#include "screens/PausePanel.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/services/Publisher.h"

namespace botyard {

BOTYARD_COMPONENT(PausePanel) {
  t.Action("Pause", &PausePanel::Pause);
  t.Action("Resume", &PausePanel::Resume);
  t.Action("Restart", &PausePanel::Restart);
  t.Action("Home", &PausePanel::Home);
}

PausePanel* PausePanel::Find() {
  std::vector<PausePanel*> panels = Engine::FindObjectsOfType<PausePanel>(true);
  return panels.empty() ? nullptr : panels.front();
}

void PausePanel::Pause() {
  if (SceneObject* o = gameObject()) o->SetActive(true);
}

void PausePanel::Resume() {
  if (SceneObject* o = gameObject()) o->SetActive(false);
}

// The level in the scene, not a fresh pick: a bonus level is drawn at random on every load.
void PausePanel::Restart() {
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  if (lm) lm->AskAgain();
  GiveUp();
}

void PausePanel::Home() {
  NextLoad::Get().AskHome();
  GiveUp();
}

// A level still played (or lost, before its game-over panel has said so) ends here as a failed attempt; a
// won one is never reported as failed. The reload takes effect at the end of the frame, paused or
// not, and the panel's going gives the time scale back.
void PausePanel::GiveUp() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  LevelManager* lm = gm->levelManager.Get();
  if (lm && (gm->CheckState(GameState::Play) || gm->CheckState(GameState::GameOver)))
    Publisher::Get().LevelFailed(LevelType::Regular, int64_t(lm->ShownLevel()), {}, "");
  gm->Replay();
}

void PausePanel::OnEnable() {
  // Saving again while paused would store a scale of 0, and closing the panel would leave time
  // stopped.
  if (paused) return;
  paused = true;
  savedScale = Time::timeScale;
  Time::timeScale = 0.0f;
}

// Also when the scene goes: a reload never leaves the next scene standing still.
void PausePanel::OnDisable() {
  if (!paused) return;
  paused = false;
  Time::timeScale = savedScale;
}

}  // namespace botyard
