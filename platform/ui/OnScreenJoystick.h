#pragma once
// The on-screen joystick: a base rect and a handle (a child) that follows the pointer within `handleRange` of
// the base's radius. Horizontal() and Vertical() are signed outputs in [-1, 1]; below the dead zone they are
// 0; with snapping they are -1, 0 or 1.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

class OnScreenJoystick : public Component {
 public:
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  bool snapX = false;
  bool snapY = false;
  Ref<SceneObject> handle;

  void Update() override;
  float Horizontal() const;
  float Vertical() const;
  // For tests and scripted input: sets the raw input (before dead zone and snapping).
  void SetRawInput(const glm::vec2& v) { input_ = v; }

 private:
  glm::vec2 input_{0.0f};
  bool dragging_ = false;
};

}  // namespace botyard
