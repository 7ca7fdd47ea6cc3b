#pragma once
// What the application around the game tells it: the window (or the browser tab) lost or regained the
// player's attention — focus taken by another window, minimised, hidden. Raised by the front end. And what
// the game tells the application: there is nothing the player can play.
#include <string>

#include "platform/core/Event.h"

namespace botyard {

struct Application {
  // true: the player is back; false: the player looked away.
  static inline Event<bool> OnFocusChanged;
  // The content leaves nothing to play (no level of the list can be played, the next scene is missing): an
  // empty or endless field would follow. The run ends with the reason, shown to the player, and exit code 2.
  static inline Event<const std::string&> OnCannotPlay;
};

}  // namespace botyard
