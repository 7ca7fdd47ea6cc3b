/*
 * Reveals the home panel's controls with timed routines, keeps its numbers current, and hands over
 * to play. Enabling starts the reveals, subscribes to coin updates and fills in the texts;
 * disabling ends the subscription. Play drives the animation, the game state and the panel swap,
 * and the level map calls it too.
 */
#include "screens/HomePanel.h"

#include <string>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "screens/Overlay.h"
#include "screens/PanelManager.h"

namespace botyard {

namespace {
constexpr float kTitleDelay = 0.4f;
constexpr float kButtonDelay = 0.8f;
constexpr float kSwapDelay = 1.0f;  // the length of "FadeOut"
}  // namespace

BOTYARD_COMPONENT(HomePanel) {
  t.Field("title", &HomePanel::title);
  t.Field("button", &HomePanel::button);
  t.Field("levelText", &HomePanel::levelText);
  t.Field("coinText", &HomePanel::coinText);
  t.Action("Play", &HomePanel::Play);
}

void HomePanel::OnEnable() {
  // Both waits count from this moment, so the button follows the title by 0.8 - 0.4 = 0.4 s.
  StartRoutine(WaitAndEnable(kTitleDelay, title));
  StartRoutine(WaitAndEnable(kButtonDelay, button));
  // The callback holds a bare this, so OnDisable must drop the subscription.
  coinSubscription_ = CoinManager::UpdateCoinText.Subscribe([this] { ShowNumbers(); });
  ShowNumbers();
  // Left for the map (the level-complete panel's MAP): the map opens over this panel.
  if (NextLoad::Get().TakeMap()) Overlay::OpenByName("LevelMap");
}

void HomePanel::OnDisable() { coinSubscription_.Reset(); }

// A missing manager or text leaves that number as it was.
void HomePanel::ShowNumbers() {
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  CoinManager* cm = GameManager::Coins();
  if (UiText* t = levelText.Get(); t && lm) t->text = Strings::Number(lm->GetLevel());
  if (UiText* t = coinText.Get(); t && cm) t->text = Strings::Number(cm->GetTotalCoin());
}

Routine HomePanel::WaitAndEnable(float delay, Ref<SceneObject> object) {
  co_await Wait(delay);
  // Resolved after the wait, since the object may have gone meanwhile.
  if (SceneObject* o = object.Get()) o->SetActive(true);
}

void HomePanel::Play() {
  if (AnimationController* anim = GetComponent<AnimationController>()) anim->Play("FadeOut");
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  PanelManager* pm = gm->panelManager.Get();
  // Play starts at once so gameplay reacts to the tap; the panels swap when the fade is over.
  if (pm) pm->ChangeState(Panels::HomePanel, false, kSwapDelay);
  gm->SetState(GameState::Play);
  // Same delay as the hide above, so both panels change together.
  if (pm) pm->ChangeState(Panels::HUDPanel, true, kSwapDelay);
}

}  // namespace botyard
