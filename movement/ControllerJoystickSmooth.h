#pragma once
// A control scheme on the on-screen joystick: every physics step in play, the stick's two outputs move this
// object along x, along z, freely in the ground plane (turning to face the way it goes), or towards the
// fixed end points of the two axes.
#include <glm/glm.hpp>

#include "movement/ControllerDirection.h"
#include "platform/core/Component.h"
#include "platform/ui/OnScreenJoystick.h"

namespace botyard {

class ControllerJoystickSmooth : public Component {
 public:
  static constexpr float kMinDeflection = 0.1f;  // free movement ignores a stick this close to rest
  static constexpr float kAxisDeflection = 0.5f;  // end-point movement needs one axis past this, the other within

  ControllerDirection controllerDirection = ControllerDirection::Horizontal;
  Ref<OnScreenJoystick> joystick;
  float moveSpeed = 10.0f;
  float rotateSpeed = 10.0f;
  float range = 5.0f;  // half-width of the band for Horizontal and Vertical, end-point distance for Line

  void FixedUpdate() override;

  void FindJoystick();
  void MoveHorinzontal();
  void MoveVertical();
  void MoveJoystick();
  void MoveDefaultDirection();

 private:
  // This step's stick; a value that is not finite reads as the stick at rest on that axis.
  glm::vec2 Stick() const;
  // The farthest this step may travel: never negative, so a bad speed stops the object instead of pushing it
  // away from its target.
  float StepDistance() const;
  static glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxDistance);
};

}  // namespace botyard
