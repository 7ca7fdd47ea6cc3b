#include "flow/CoinManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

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

namespace {
// Coin counts are 32-bit settings: a sum past the range stays at its end instead of wrapping round.
int AddClamped(int a, int b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void CoinManager::UpdateCoin(int coin, bool increase, bool save) {
  if (increase) levelCoin = AddClamped(levelCoin, coin);
  if (save) Settings::SetInt(kCoinKey, AddClamped(GetTotalCoin(), coin));
  UpdateCoinText.Raise();
}

}  // namespace botyard
