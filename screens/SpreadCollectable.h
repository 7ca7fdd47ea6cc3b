#pragma once
// A spreader on a panel: bursts UI coins out of its own place; each drifts to a random spot around it, then
// homes in on the target (a coin counter with a "CollectableScale" state). Decoration only: whoever fires
// the burst counts the coins.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace botyard {

class SpreadCollectable : public Component {
 public:
  Template spawnObject;          // the UI coin, carrying UICoin
  Ref<SceneObject> targetObject;  // where the coins fly to
  int32_t spreadRangeX = 0;      // half-width of the random spread, local UI units (0..500)
  int32_t spreadRangeY = 0;      // half-height of the random spread (0..500)
  int32_t speed = 8;             // homing rate per second; drawn anew on creation (8 or 9)
  int32_t spreadSpeed = 2;       // spreading rate per second; drawn anew on creation (2 or 3)
  float startSize = 1.0f;        // the uniform scale every coin starts with (0..2)
  int32_t spawnCount = 0;        // one less than the coins of a burst

  void OnCreate() override;
  // One burst of spawnCount + 1 coins.
  void Spawn();
  // A coin of the burst has landed: its chime, a step higher than the one before.
  void Landed();

 private:
  int landed = 0;  // coins of the present burst that have landed
};

}  // namespace botyard
