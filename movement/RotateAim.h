#include "platform/core/Component.h"
#pragma once
// Finger-rotate aiming for the launcher: the rotate controller turns a pivot at the world origin about the
// vertical axis, and this turns the launcher (its own object) in place by the same angle, within
// ±maxAngle. A drag past the limit re-anchors at the limit, so turning back answers at once.

namespace botyard {

class ControllerFollowFingerRotate;

class RotateAim : public Component {
 public:
  Ref<ControllerFollowFingerRotate> rotor;
  float maxAngle = 50.0f;  // degrees either side of straight ahead

  void OnEnable() override;
  void LateUpdate() override;  // after the rotor has turned the pivot this frame

 private:
  bool configured = false;  // the rotor is set to turn about the vertical axis, clockwise
};

}  // namespace botyard
