/*
 * Keeps the coin total on the skins panel current while the panel is enabled, redrawing it on
 * every coin event.
 */
#include "chests/SkinsPanel.h"

#include <string>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"

namespace botyard {

BOTYARD_COMPONENT(SkinsPanel) {
  t.Field("coinText", &SkinsPanel::coinText);
}

void SkinsPanel::OnEnable() {
  coins = CoinManager::UpdateCoinText.Subscribe([this] { Refresh(); });
  // Coin events raised while the panel was disabled did not reach it, so the text is refreshed at
  // once.
  Refresh();
}

void SkinsPanel::OnDisable() { coins.Reset(); }

void SkinsPanel::Refresh() {
  CoinManager* cm = GameManager::Coins();
  if (UiText* t = coinText.Get()) t->text = Strings::Number(cm ? cm->GetTotalCoin() : 0);
}

}  // namespace botyard
