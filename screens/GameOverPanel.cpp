/*
 * Reveals the lost level's controls by timed routines and fills in the cause line. OnEnable starts
 * the routines, writes the line through ShowVerdict and reports the failure, except over a demo.
 * While the panel is enabled, a change of language runs ShowVerdict again; Replay and ShowMe are
 * the actions its controls can be bound to.
 */
#include "screens/GameOverPanel.h"

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Playback.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "platform/services/Publisher.h"

namespace botyard {

namespace {
constexpr float kButtonDelay = 1.0f;
}

BOTYARD_COMPONENT(GameOverPanel) {
  t.Field("tryAgainText", &GameOverPanel::tryAgainText);
  t.Field("replayButton", &GameOverPanel::replayButton);
  t.Field("causeText", &GameOverPanel::causeText);
  t.Field("towerDestroyedText", &GameOverPanel::towerDestroyedText);
  t.Field("factoryFullText", &GameOverPanel::factoryFullText);
  t.Field("showMeButton", &GameOverPanel::showMeButton);
  t.Field("demoWonText", &GameOverPanel::demoWonText);
  t.Field("demoLostText", &GameOverPanel::demoLostText);
  t.Action("Replay", &GameOverPanel::Replay);
  t.Action("ShowMe", &GameOverPanel::ShowMe);
}

void GameOverPanel::OnEnable() {
  relabel_ = Strings::Changed.Subscribe([this] { ShowVerdict(); });
  StartRoutine(WaitAndEnable(0.0f, tryAgainText));
  StartRoutine(WaitAndEnable(kButtonDelay, replayButton));
  // Offered only where a Playback is installed, since ShowMe does nothing without one.
  if (Playback::installed) StartRoutine(WaitAndEnable(kButtonDelay, showMeButton));
  ShowVerdict();
  // Over a demo's field the level was not the player's to lose.
  if (Playback::inScene) return;
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  if (lm) Publisher::Get().LevelFailed(LevelType::Regular, int64_t(lm->ShownLevel()), {}, "");
}

// Ends the subscription made in OnEnable, whose callback holds a bare `this`.
void GameOverPanel::OnDisable() { relabel_.Reset(); }

// A demo's verdict goes before the recorded loss cause; a demo with neither Won nor Lost falls
// through to that cause. It reads everything anew, so it can be called at any time.
void GameOverPanel::ShowVerdict() {
  UiText* cause = causeText.Get();
  if (!cause) return;
  if (Playback::inScene && Playback::verdict == Playback::Verdict::Won) {
    cause->text = Strings::Text(demoWonText);
    return;
  }
  if (Playback::inScene && Playback::verdict == Playback::Verdict::Lost) {
    cause->text = Strings::Text(demoLostText);
    return;
  }
  GameManager* gm = GameManager::Instance();
  const LossCause why = gm ? gm->lossCause : LossCause::None;
  // Without a known cause the line is emptied, so the authored placeholder or an earlier text does
  // not stay.
  cause->text = why == LossCause::TowerDestroyed ? Strings::Text(towerDestroyedText)
                : why == LossCause::FactoryFull  ? Strings::Text(factoryFullText)
                                                 : std::string();
}

void GameOverPanel::ShowMe() {
  if (Playback* playback = Playback::installed) playback->ShowMe();
}

// The Ref is taken by value, so it lives in the routine across the wait, and it is resolved only
// afterwards: an object gone by then is skipped.
Routine GameOverPanel::WaitAndEnable(float delay, Ref<SceneObject> object) {
  co_await Wait(delay);
  if (SceneObject* o = object.Get()) o->SetActive(true);
}

void GameOverPanel::Replay() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // A level replayed for stars is tried again as a replay; any other is the progression's level anyway.
  if (LevelManager* lm = gm->levelManager.Get(); lm && lm->IsReplay()) lm->AskAgain();
  // Comes after AskAgain, so the request for the same replay is already made when the restart
  // begins.
  gm->Replay();
}

}  // namespace botyard
