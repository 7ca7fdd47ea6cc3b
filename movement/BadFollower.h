#pragma once
// Walks a robot along its path; a caught robot stops the robots ahead of it for a while.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "movement/RobotsAhead.h"
#include "platform/core/Component.h"
#include "platform/path/Path.h"

namespace botyard {

class FollowerBatch;

class BadFollower : public Component {
 public:
  Ref<Path> track;  // null: the robot is not moved
  float speed = 5.0f;
  float distanceTravelled = 0.0f;
  RobotsAhead urdTaliih;                     // robots walking ahead of this one, oldest first
  bool ehnii5speed = false;                 // one of the first three of a wave: eases in
  bool fast = false;                        // the launch step has run
  float speedChangeDuration = 2.5f;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  // Eases `speed` linearly to `targetSpeed` over `speedChangeDuration`; the caller starts it on this component.
  Routine SmoothSpeedChange(float targetSpeed);
  // Called on a robot the hook has just caught.
  void IDiedUrdahHulee();
  // Releases the robots ahead at speed 1.
  void BackToOrigSpeed();

 private:
  friend class FollowerBatch;
  void KeepOutOfSimulation(bool out);
  bool outOfSimulation_ = false;
  static constexpr size_t kNotBatched = SIZE_MAX;
  FollowerBatch* batch_ = nullptr;  // the engine's, while live
  size_t batchIndex_ = kNotBatched;
  // Where this frame's pose waits in the batch: 1 + the frame it was computed in (0: none), group and slot.
  uint64_t poseFrame_ = 0;
  uint32_t poseGroup_ = 0;
  uint32_t poseSlot_ = 0;
};

}  // namespace botyard
