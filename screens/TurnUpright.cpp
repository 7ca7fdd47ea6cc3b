/*
 * Keeps a cover's active state in step with the screen's orientation, checked on enabling and in
 * each update, and pauses a level in play when the cover goes up.
 */
#include "screens/TurnUpright.h"

#include "flow/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "screens/PausePanel.h"

namespace botyard {

BOTYARD_COMPONENT(TurnUpright) { t.Field("screen", &TurnUpright::screen); }

void TurnUpright::OnEnable() { Follow(); }

// Every frame, also while paused: the phone can be turned at any moment.
void TurnUpright::Update() { Follow(); }

void TurnUpright::Follow() {
  SceneObject* cover = screen.Get();
  if (!cover) return;
  const bool landscape = Landscape(Screen::width, Screen::height);
  // Goes on only when cover and screen disagree, so the pause is asked for once per turn; a square
  // screen counts as upright.
  if (cover->activeSelf() == landscape) return;
  cover->SetActive(landscape);
  GameManager* gm = GameManager::Instance();
  if (!landscape || !gm || !gm->CheckState(GameState::Play)) return;
  if (PausePanel* pause = PausePanel::Find(); pause && !pause->Paused()) pause->Pause();
}

}  // namespace botyard
