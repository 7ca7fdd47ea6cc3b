#include "platform/core/Component.h"
#pragma once
// Spins its object about its own axes, after every frame and in every game state. Each enabled axis is read
// after the turn about the previous one, so the turns compose in the order x, y, z.
#include <cstdint>


namespace botyard {

class Rotation : public Component {
 public:
  bool x = false;  // own right axis
  bool y = false;  // own up axis
  bool z = false;  // own forward axis
  bool reverse = false;
  int32_t speed = 0;  // degrees per second

  void LateUpdate() override;
};

}  // namespace botyard
