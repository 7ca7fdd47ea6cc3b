#pragma once
// What a chest hides. A normal prize draws its coin amount when it is revealed, shows it and bursts flying
// coins to the room's coin counter; the coins are the player's from that moment on (stored at once, so
// leaving the room before they land loses nothing).
#include <cstdint>

#include "chests/ChestUI.h"
#include "platform/core/Component.h"
#include "platform/ui/UiText.h"

namespace botyard {

class SpreadCollectable;

class Prize : public Component {
 public:
  ChestUI::PrizeType type = ChestUI::PrizeType::Normal;
  Ref<SpreadCollectable> spreadCollectable;
  Ref<UiText> coinText;
  int32_t minRange = 10;
  int32_t maxRange = 10;  // one more than the largest amount
  int32_t coin = 0;

  // Runs when the chest reveals the prize: a normal prize draws, bursts and banks its coins.
  void Start() override;
  void SetCoin();
  void SetSpreadTarget(Ref<SceneObject> spreadTarget);
  // What the prize pays: `coin`, or nothing when broken content made it negative.
  int32_t Amount() const { return coin > 0 ? coin : 0; }
  // Adds Amount() to the stored total, once per prize whatever calls it.
  void Bank();

 private:
  bool banked = false;
};

}  // namespace botyard
