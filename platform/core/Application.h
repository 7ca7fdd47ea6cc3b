#pragma once
// What the application around the game tells it: the window (or the browser tab) lost or regained the
// player's attention — focus taken by another window, minimised, hidden. Raised by the front end.
#include "platform/core/Event.h"

namespace botyard {

struct Application {
  // true: the player is back; false: the player looked away.
  static inline Event<bool> OnFocusChanged;
};

}  // namespace botyard
