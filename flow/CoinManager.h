#pragma once
// The player's coins. Only the authored fields so far; the wallet itself comes with the screens.
#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"

namespace botyard {

class CoinManager : public Component {
 public:
  Ref<UiRect> coinTarget;  // where flying gems end (the HUD's coin counter)
  Ref<UiRect> GUI;         // parent of the flying gems
  Ref<UiRect> canvas;      // the whole screen UI
};

}  // namespace botyard
