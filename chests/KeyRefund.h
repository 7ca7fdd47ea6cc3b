#include "platform/core/Component.h"
#pragma once
// Keys bought with coins are the player's until they open chests. The coins of the bought keys not yet
// spent are stored ("KeyRefund") in the same write as the purchase and lowered with every key spent; when a
// visit ends with bought keys left they are paid back — as the room is left, or at the next load of the game
// scene when the visit was cut short (the game killed or quit in the room).
#include <cstdint>


namespace botyard {

class KeyRefund : public Component {
 public:
  static constexpr const char* kRefundKey = "KeyRefund";

  // Every load of the game scene: no visit is under way, so whatever is still owed is paid back.
  void OnCreate() override;

  // Stores what is owed for the bought keys in hand; 0 clears it.
  static void Owe(int32_t coins);
  // Pays back what is owed, in one write with the coins.
  static void Settle();
};

}  // namespace botyard
