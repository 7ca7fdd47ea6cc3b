/*
 * Fills the overlay's texts when it is enabled and keeps them current through two subscriptions:
 * the coin event rewrites the total, a change of language the caption. OnDisable drops both, so
 * OnEnable has to write everything afresh. Update only watches for the first touch of play.
 */
#include "screens/HUDPanel.h"

#include <string>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "platform/services/Publisher.h"

namespace botyard {

BOTYARD_COMPONENT(HUDPanel) {
  t.Field("coinText", &HUDPanel::coinText);
  t.Field("currentLevelText", &HUDPanel::currentLevelText);
  t.Field("nextLevelText", &HUDPanel::nextLevelText);
  t.Field("tip", &HUDPanel::tip);
  t.Field("captionText", &HUDPanel::captionText);
  t.Field("levelCaption", &HUDPanel::levelCaption);
  t.Field("bonusCaption", &HUDPanel::bonusCaption);
  t.Field("bonusMark", &HUDPanel::bonusMark);
}

void HUDPanel::OnEnable() {
  coinSubscription = CoinManager::UpdateCoinText.Subscribe([this] { UpdateCoinText(); });
  // Written once by hand, as a total changed while the HUD was off raised no call here.
  UpdateCoinText();

  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  if (!lm) return;  // a scene without a level manager is a set-up error
  const int level = lm->ShownLevel();
  // A bonus level leaves the stored number as it is: that number is the regular level played next.
  const bool bonus = lm->IsBonusLevel();
  // With a shown level of 7, a regular level reads 7 then 8, a bonus level the mark then 7.
  if (UiText* t = currentLevelText.Get()) t->text = bonus ? bonusMark : Strings::Number(level);
  if (UiText* t = nextLevelText.Get())
    t->text = Strings::Number(bonus ? int64_t(level) : int64_t(level) + 1);  // no wrap at the end
  ShowCaption();
  relabel_ = Strings::Changed.Subscribe([this] { ShowCaption(); });
  Publisher::Get().LevelStarted(LevelType::Regular, int64_t(level), {}, "");
}

void HUDPanel::OnDisable() {
  coinSubscription.Reset();
  relabel_.Reset();
}

// Finds the managers anew because it also runs from the language event, long after OnEnable.
void HUDPanel::ShowCaption() {
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  if (UiText* t = captionText.Get(); t && lm) t->text = Strings::Text(lm->IsBonusLevel() ? bonusCaption : levelCaption);
}

void HUDPanel::UpdateCoinText() {
  CoinManager* cm = GameManager::Coins();
  if (UiText* t = coinText.Get(); t && cm) t->text = Strings::Number(cm->GetTotalCoin());
}

// Nothing here clears hideTip, so the tip is put away once in this component's life. The flag is
// set even when no tip is assigned, which ends the polling of the pointer.
void HUDPanel::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play || hideTip || !Input::PointerHeld()) return;
  if (SceneObject* t = tip.Get()) t->SetActive(false);
  hideTip = true;
}

}  // namespace botyard
