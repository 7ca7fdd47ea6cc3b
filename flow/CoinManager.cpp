#include "flow/CoinManager.h"

#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"

namespace botyard {

namespace {
const char* const kCoinKey = "Coin";
}

BOTYARD_COMPONENT(CoinManager) {
  t.Field("coinTarget", &CoinManager::coinTarget);
  t.Field("GUI", &CoinManager::GUI);
  t.Field("canvas", &CoinManager::canvas);
}

int CoinManager::GetTotalCoin() const { return Settings::GetInt(kCoinKey, 0); }

void CoinManager::UpdateCoin(int coin, bool increase, bool save) {
  if (increase) levelCoin += coin;
  if (save) Settings::SetInt(kCoinKey, GetTotalCoin() + coin);
  UpdateCoinText.Raise();
}

}  // namespace botyard
