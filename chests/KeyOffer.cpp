/*
 * Runs the control that hands out more keys, using up the free grants before it asks for coins.
 * CanGrant decides both whether the button can be pressed and whether Buy goes ahead, so the two
 * cannot follow different rules. Refresh redraws the label and the lock on enabling, on the coin
 * event and after Buy.
 */
#include "chests/KeyOffer.h"

#include <string>

#include "chests/ChestPanel.h"
#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/ui/UiButton.h"

namespace botyard {

BOTYARD_COMPONENT(KeyOffer) {
  t.Field("chestPanel", &KeyOffer::chestPanel);
  t.Field("label", &KeyOffer::label);
  t.Field("price", &KeyOffer::price);
  t.Field("freeGrants", &KeyOffer::freeGrants);
  t.Action("Buy", &KeyOffer::Buy);
  t.Check([](const KeyOffer& k) { return k.chestPanel ? std::string() : "chestPanel must be set"; });
}

void KeyOffer::OnEnable() {
  coins = CoinManager::UpdateCoinText.Subscribe([this] { Refresh(); });
  Refresh();
}

void KeyOffer::OnDisable() { coins.Reset(); }

bool KeyOffer::CanGrant() const {
  // A free grant needs no wallet, so it works without a CoinManager.
  if (freeGrants > 0) return true;
  CoinManager* cm = GameManager::Coins();
  // Buy adds -price to the total, so a negative price is refused here: it would pay the player.
  return cm && price >= 0 && cm->GetTotalCoin() >= price;
}

void KeyOffer::Refresh() {
  if (UiText* t = label.Get())
    t->text = freeGrants > 0 ? Strings::Format("chest.keysFree", {{"n", ChestPanel::kKeysPerGrant}})
                             : Strings::Format("chest.keysPrice", {{"n", ChestPanel::kKeysPerGrant}, {"price", Strings::Number(price)}});
  if (UiButton* b = GetComponent<UiButton>()) b->interactable = CanGrant();
}

void KeyOffer::Buy() {
  ChestPanel* room = chestPanel.Get();
  // Tested again at the press, because the button's lock is only as recent as the last Refresh.
  if (!room || !CanGrant()) return;
  if (freeGrants > 0) {
    --freeGrants;
    room->CallbackHandler();
  } else if (CoinManager* cm = GameManager::Coins()) {
    Settings::Batch purchase;  // the coins and the keys they buy are stored in one write
    cm->UpdateCoin(-price, false, true);
    room->GrantBoughtKeys(price);
  }
  // A free grant moves no coins here, so the label's change from free to priced depends on this
  // call.
  Refresh();
}

}  // namespace botyard
