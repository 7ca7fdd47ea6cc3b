#include "platform/core/Component.h"
#pragma once
// A gem on the UI that flies in a straight line to the coin counter in 0.3 s and counts one coin there.
// On arrival its own animation controller is switched on (the arrival pop), and the gem removes itself
// `lifeAfterArrival` seconds later, once that animation has played (a negative value keeps it).

namespace botyard {

class Gem : public Component {
 public:
  float lifeAfterArrival = 0.4f;

  void Start() override;
  Routine MoveUI();
};

}  // namespace botyard
