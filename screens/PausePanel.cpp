/*
 * Ties the time scale to the panel's visibility: Pause and Resume only switch the object, and the
 * enable and disable callbacks stop and restore time.
 */
#include "screens/PausePanel.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

BOTYARD_COMPONENT(PausePanel) {
  t.Action("Pause", &PausePanel::Pause);
  t.Action("Resume", &PausePanel::Resume);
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
