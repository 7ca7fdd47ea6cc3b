#include "flow/CoinManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Log.h"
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

int CoinManager::GetTotalCoin() const {
  const int total = Settings::GetInt(kCoinKey, 0);
  if (total >= 0) return total;
  // No play takes the total below nothing: a stored debt is a broken file, not the player's.
  Log::Error("CoinManager: stored \"Coin\" " + std::to_string(total) + " makes no sense; using 0");
  Settings::SetInt(kCoinKey, 0);
  return 0;
}

namespace {
// Coin counts are 32-bit settings: a sum past the range stays at its end instead of wrapping round.
int AddClamped(int a, int b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void CoinManager::UpdateCoin(int coin, bool increase, bool save) {
  if (increase) levelCoin = AddClamped(levelCoin, coin);
  if (save) Settings::SetInt(kCoinKey, std::max(0, AddClamped(GetTotalCoin(), coin)));
  UpdateCoinText.Raise();
}

}  // namespace botyard
