#include "screens/OpenElsewhere.h"

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/ui/UiText.h"
#include "screens/PausePanel.h"

namespace botyard {

BOTYARD_COMPONENT(OpenElsewhere) {
  t.Field("screen", &OpenElsewhere::screen);
  t.Field("title", &OpenElsewhere::title);
  t.Field("line", &OpenElsewhere::line);
  t.Field("windowTitle", &OpenElsewhere::windowTitle);
  t.Field("waitingLine", &OpenElsewhere::waitingLine);
  t.Field("windowWaitingLine", &OpenElsewhere::windowWaitingLine);
  t.State("waiting", &OpenElsewhere::waiting);
  t.Action("PlayHere", &OpenElsewhere::PlayHere);
}

void OpenElsewhere::OnEnable() {
#ifndef __EMSCRIPTEN__
  if (UiText* text = title.Get()) text->text = Strings::Text(windowTitle);
#endif
  Follow();
}

// Every frame, also while paused: the other copy may take the game away at any moment.
void OpenElsewhere::Update() {
  // Asked again each frame: in the browser the other tab hands the game over between frames; on the desktop it
  // comes when the other window ends.
  if (waiting && Settings::TakeOver()) {
    waiting = false;
    Scenes::ReloadActive();
    return;
  }
  Follow();
}

void OpenElsewhere::PlayHere() {
  if (Settings::TakeOver()) {
    Scenes::ReloadActive();
    return;
  }
  waiting = true;
#ifdef __EMSCRIPTEN__
  if (UiText* text = line.Get()) text->text = Strings::Text(waitingLine);
#else
  if (UiText* text = line.Get()) text->text = Strings::Text(windowWaitingLine);
#endif
}

void OpenElsewhere::Follow() {
  SceneObject* cover = screen.Get();
  if (!cover) return;
  const bool elsewhere = Settings::KeptElsewhere();
  if (cover->activeSelf() == elsewhere) return;
  cover->SetActive(elsewhere);
  GameManager* gm = GameManager::Instance();
  if (!elsewhere || !gm || !gm->CheckState(GameState::Play)) return;
  if (PausePanel* pause = PausePanel::Find(); pause && !pause->Paused()) pause->Pause();
}

}  // namespace botyard
