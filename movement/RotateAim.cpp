#include "movement/RotateAim.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "flow/GameManager.h"
#include "movement/ControllerFollowFingerRotate.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(RotateAim) {
  t.Field("rotor", &RotateAim::rotor);
  t.Field("maxAngle", &RotateAim::maxAngle);
  t.Check([](const RotateAim& a) { return a.rotor ? std::string() : "rotor must be set"; });
}

void RotateAim::OnEnable() { configured = false; }

void RotateAim::LateUpdate() {
  ControllerFollowFingerRotate* r = rotor.Get();
  SceneObject* pivot = r ? r->center.Get() : nullptr;
  if (!r || !pivot) return;
  // After the rotor's own set-up (which picks the z axis): the vertical axis, and clockwise, so that a drag
  // to the right turns the launcher to the right on screen.
  if (!configured) {
    r->RotateX();
    r->CW();
    configured = true;
  }
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play) return;

  const glm::vec3 forward = pivot->transform.localRotation * glm::vec3(0.0f, 0.0f, 1.0f);
  float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  if (!std::isfinite(yaw)) yaw = 0.0f;
  const float limit = std::max(0.0f, maxAngle);
  if (std::abs(yaw) >= 179.0f) {
    // Turned half round in one go: start again from straight ahead rather than guess the way back.
    r->ResetTransform();
    if (Input::PointerHeld()) r->GetDistanceMove();
    yaw = 0.0f;
  } else if (std::abs(yaw) > limit) {
    // Scale the indicator back to the limit and anchor the drag there.
    const float clamped = std::clamp(yaw, -limit, limit);
    r->indicator.x *= clamped / yaw;
    r->RotatingAround(r->indicator);
    if (Input::PointerHeld()) r->GetDistanceMove();
    yaw = clamped;
  }
  transform().localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace botyard
