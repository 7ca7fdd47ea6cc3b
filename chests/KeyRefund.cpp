/*
 * Keeps the coins owed for unspent bought keys as one stored number. Owe overwrites it, and Settle
 * pays it out and deletes it, so a second Settle finds nothing to pay.
 */
#include "chests/KeyRefund.h"

#include <string>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"

namespace botyard {

BOTYARD_COMPONENT(KeyRefund) {}

void KeyRefund::OnCreate() { Settle(); }

void KeyRefund::Owe(int32_t coins) {
  // Replaces the stored amount and never adds to it: Owe(100) followed by Owe(60) leaves 60.
  if (coins > 0) Settings::SetInt(kRefundKey, coins);
  else if (Settings::HasKey(kRefundKey)) Settings::DeleteKey(kRefundKey);
}

void KeyRefund::Settle() {
  if (!Settings::HasKey(kRefundKey)) return;
  const int32_t owed = Settings::GetInt(kRefundKey, 0);
  CoinManager* cm = GameManager::Coins();
  if (owed > 0 && !cm) return;  // kept until there is a wallet to pay into
  // If payment and deletion were stored apart, a stop between them could pay the same debt twice.
  Settings::Batch refund;
  if (owed > 0) {
    cm->UpdateCoin(owed, false, true);
    Log::Info("chests: " + std::to_string(owed) + " coins paid back for bought keys not spent");
  }
  Settings::DeleteKey(kRefundKey);
}

}  // namespace botyard
