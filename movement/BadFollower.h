#pragma once
// Walks a robot along its path; a caught robot stops the robots ahead of it for a while.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/path/Path.h"

namespace botyard {

class BadFollower : public Component {
 public:
  Ref<Path> track;  // null: the robot is not moved
  float speed = 5.0f;
  float distanceTravelled = 0.0f;
  std::vector<Ref<SceneObject>> urdTaliih;  // robots walking ahead of this one, oldest first
  bool ehnii5speed = false;                 // one of the first three of a wave: eases in
  bool fast = false;                        // the launch step has run
  float speedChangeDuration = 2.5f;

  void Update() override;
  void OnDestroy() override;

  // Eases `speed` linearly to `targetSpeed` over `speedChangeDuration`; the caller starts it on this component.
  Routine SmoothSpeedChange(float targetSpeed);
  // Called on a robot the hook has just caught.
  void IDiedUrdahHulee();
  // Releases the robots ahead at speed 1.
  void BackToOrigSpeed();
};

}  // namespace botyard
