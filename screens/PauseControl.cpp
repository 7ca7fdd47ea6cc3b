/*
 * Passes a tap or a loss of focus on to the scene's pause panel. Losing focus counts only in the
 * Play state and while this control is enabled; regaining it does not resume.
 */
#include "screens/PauseControl.h"

#include "flow/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Reflect.h"
#include "screens/PausePanel.h"

namespace botyard {

BOTYARD_COMPONENT(PauseControl) { t.Action("Pause", &PauseControl::Pause); }

void PauseControl::OnEnable() {
  focus = Application::OnFocusChanged.Subscribe([this](bool back) {
    GameManager* gm = GameManager::Instance();
    if (!back && gm && gm->CheckState(GameState::Play)) Pause();
  });
}

void PauseControl::OnDisable() { focus.Reset(); }

void PauseControl::Pause() {
  if (PausePanel* panel = PausePanel::Find()) panel->Pause();
}

}  // namespace botyard
