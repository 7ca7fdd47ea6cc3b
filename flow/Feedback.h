#pragma once
// What the player hears and feels at the game's moments: one table from a moment to its sound and its
// haptic impulse, so every caller says only which moment it is.
#include <cstdint>

#include "platform/core/Event.h"

namespace botyard {

enum class Moment : int32_t {
  Throw,       // the hook leaves
  Catch,       // a robot is hooked
  Park,        // a robot reaches its tile
  Match,       // three of a colour side by side
  Pop,         // a robot is destroyed
  TowerHit,    // a robot reaches a tower
  TowerBreak,  // a tower's health runs out
  Coin,        // a coin or gem lands on its counter
  Win,
  Loss,
  ChestOpen,
  Warn,        // the factory is one tile from full
};

class Feedback {
 public:
  // The moment's sound (at `pitch`, a playback-rate factor) and its haptic impulse, if it has one.
  static void Play(Moment moment, float pitch = 1.0f);

  // Raised after every moment, for whatever answers one (the first-time tutorial waits for a catch).
  static inline Event<Moment> OnMoment;

 private:
  static inline Subscription emptyHandler = OnMoment.Subscribe([](Moment) {});
};

}  // namespace botyard
