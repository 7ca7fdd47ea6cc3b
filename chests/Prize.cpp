/*
 * Turns a revealed normal prize into coins. Start draws the amount first, because Bank pays what
 * Amount() reads from the drawn field.
 */
#include "chests/Prize.h"

#include <algorithm>
#include <string>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "screens/SpreadCollectable.h"

namespace botyard {

BOTYARD_COMPONENT(Prize) {
  t.Field("type", &Prize::type);
  t.Field("spreadCollectable", &Prize::spreadCollectable);
  t.Field("coinText", &Prize::coinText);
  t.Field("minRange", &Prize::minRange);
  t.Field("maxRange", &Prize::maxRange);
  t.Field("coin", &Prize::coin);
  t.Check([](const Prize& p) -> std::string {
    if (p.minRange < 0 || p.maxRange < 0)
      return "the coin range " + std::to_string(p.minRange) + ".." + std::to_string(p.maxRange) +
             " goes below 0 (a prize never takes coins; read as 0)";
    if (p.coin < 0) return "coin " + std::to_string(p.coin) + " is below 0 (a prize never takes coins; read as 0)";
    return "";
  });
}

void Prize::Start() {
  // A best prize is neither drawn nor banked here and keeps its authored coin value.
  if (type != ChestUI::PrizeType::Normal) return;
  SetCoin();
  if (SpreadCollectable* s = spreadCollectable.Get()) s->Spawn();
  Bank();
}

void Prize::SetCoin() {
  // The upper bound is exclusive and negative bounds count as 0: -5 and 20 draw from 0 to 19.
  coin = Random::Range(std::max(0, minRange), std::max(0, maxRange));
  if (UiText* t = coinText.Get()) t->text = Strings::Number(coin);
}

void Prize::SetSpreadTarget(Ref<SceneObject> spreadTarget) {
  if (SpreadCollectable* s = spreadCollectable.Get()) s->targetObject = spreadTarget;
}

void Prize::Bank() {
  // The flag is set before the payment, so a call that comes back here during UpdateCoin pays
  // nothing more.
  if (banked) return;
  banked = true;
  // ChestUI::UpdateCoinText later passes the same amount with the two flags swapped, which counts
  // it for the attempt without storing it again.
  if (CoinManager* cm = GameManager::Coins()) cm->UpdateCoin(Amount(), false, true);
}

}  // namespace botyard
