#pragma once
// The level a spawner releases its wave into: the nearest one on the spawner's object or above it. The
// grid's level instance (grid/Levell) implements it; the grid sits above movement/, so the spawner knows the
// level only by this.
#include <cstdint>

#include "platform/core/Ref.h"

namespace botyard {

class SceneObject;

class WaveHost {
 public:
  // The wave's size joins the robots still to be dealt with.
  virtual void CountRobots(int32_t robots) = 0;
  // A released robot joins the level's live robots.
  virtual void ListRobot(Ref<SceneObject> robot) = 0;
  // Where released robots live: the factory's object (null: a root of the scene).
  virtual SceneObject* RobotParent() const = 0;

 protected:
  ~WaveHost() = default;
};

}  // namespace botyard
