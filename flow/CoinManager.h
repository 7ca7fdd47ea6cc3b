#pragma once
// The player's coins: the stored total, the coins of the running attempt (paid out by the level-complete
// panel), and the three UI rectangles the flying gems need. Every change raises UpdateCoinText.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiRect.h"

namespace botyard {

class CoinManager : public Component {
 public:
  Ref<UiRect> coinTarget;  // where flying gems end (the HUD's coin counter)
  Ref<UiRect> GUI;         // parent of the flying gems
  Ref<UiRect> canvas;      // the whole screen UI: its size turns screen points into UI positions

  // Raised after every coin change. Class-wide, so it outlives scene reloads: subscribers must drop their
  // Subscription when they go (the HUD does so on disable).
  static inline Event<> UpdateCoinText;

  // The stored "Coin", 0 on a fresh install.
  int GetTotalCoin() const;
  // Adds `coin` to the attempt's coins (increase), to the stored total (save), or both; then raises the
  // event, also when neither flag is set. Negative amounts are taken as they come.
  void UpdateCoin(int coin, bool increase, bool save);

  int LevelCoin() const { return levelCoin; }
  int Multiplier() const { return multiplier; }
  void SetMultiplier(int value) { multiplier = value; }

 private:
  // The event's first handler, which does nothing: a raise always has a handler to call, whoever else has
  // come and gone. Declared after the event, so it is made after it.
  static inline Subscription emptyCoinHandler = UpdateCoinText.Subscribe([] {});

  int32_t levelCoin = 0;   // a reload starts the attempt's coins again at 0
  int32_t multiplier = 1;  // nothing in the game changes it
};

}  // namespace botyard
