#include "movement/ControllerJoystickSmooth.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

BOTYARD_COMPONENT(ControllerJoystickSmooth) {
  t.Field("controllerDirection", &ControllerJoystickSmooth::controllerDirection);
  t.Field("joystick", &ControllerJoystickSmooth::joystick);
  t.Field("moveSpeed", &ControllerJoystickSmooth::moveSpeed);
  t.Field("rotateSpeed", &ControllerJoystickSmooth::rotateSpeed);
  t.Field("range", &ControllerJoystickSmooth::range);
  t.Action("FindJoystick", &ControllerJoystickSmooth::FindJoystick);
}

namespace {

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// A blend factor in [0, 1]; anything that is not a number blends nothing.
float Blend(float f) { return f > 0.0f ? std::min(f, 1.0f) : 0.0f; }

// The band of Horizontal and Vertical; a negative range is read by its size, as clamping to an upside-down
// band has no meaning.
float Band(float value, float range) {
  const float half = std::abs(range);
  return std::clamp(value, -half, half);
}

}  // namespace

void ControllerJoystickSmooth::FixedUpdate() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play) return;
  // Without a stick there is nothing to follow.
  if (!joystick) return;
  switch (controllerDirection) {
    case ControllerDirection::Horizontal: MoveHorinzontal(); break;
    case ControllerDirection::Vertical: MoveVertical(); break;
    case ControllerDirection::Both: MoveJoystick(); break;
    case ControllerDirection::Line: MoveDefaultDirection(); break;
  }
}

void ControllerJoystickSmooth::FindJoystick() {
  if (OnScreenJoystick* found = Engine::FindObjectOfType<OnScreenJoystick>()) joystick = found;
}

glm::vec2 ControllerJoystickSmooth::Stick() const {
  const OnScreenJoystick* j = joystick.Get();
  if (!j) return glm::vec2(0.0f);
  return {Finite(j->Horizontal()), Finite(j->Vertical())};
}

float ControllerJoystickSmooth::StepDistance() const {
  const float d = moveSpeed * Time::fixedDeltaTime;
  return d > 0.0f ? d : 0.0f;
}

glm::vec3 ControllerJoystickSmooth::MoveTowards(glm::vec3 from, glm::vec3 to, float maxDistance) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  if (distance == 0.0f || distance <= maxDistance) return to;
  return from + gap / distance * maxDistance;
}

void ControllerJoystickSmooth::MoveHorinzontal() {
  if (!joystick) return;
  Transform& self = transform();
  const glm::vec3 p = self.Position();
  // The band is kept through the target, so an object left outside it walks back even with the stick at rest.
  const glm::vec3 target(Band(p.x + Stick().x, range), p.y, p.z);
  self.SetPosition(MoveTowards(p, target, StepDistance()));
}

void ControllerJoystickSmooth::MoveVertical() {
  if (!joystick) return;
  Transform& self = transform();
  const glm::vec3 p = self.Position();
  const glm::vec3 target(p.x, p.y, Band(p.z + Stick().y, range));
  self.SetPosition(MoveTowards(p, target, StepDistance()));
}

void ControllerJoystickSmooth::MoveJoystick() {
  if (!joystick) return;
  const glm::vec2 stick = Stick();
  const glm::vec3 d(stick.x, 0.0f, stick.y);
  if (glm::length(d) <= kMinDeflection) return;
  Transform& self = transform();
  const glm::quat facing = Transform::LookRotation(d, glm::vec3(0, 1, 0));
  self.SetRotation(glm::slerp(self.Rotation(), facing, Blend(rotateSpeed * Time::fixedDeltaTime)));
  self.SetPosition(self.Position() + d * Blend(moveSpeed * Time::fixedDeltaTime));
}

void ControllerJoystickSmooth::MoveDefaultDirection() {
  if (!joystick) return;
  const glm::vec2 stick = Stick();
  const float h = stick.x, v = stick.y;
  Transform& self = transform();
  const glm::vec3 p = self.Position();
  auto within = [](float x) { return -kAxisDeflection < x && x < kAxisDeflection; };
  glm::vec3 target(0.0f);  // a diagonal or a small deflection heads for the world origin
  if (v > kAxisDeflection && within(h)) target = glm::vec3(p.x, p.y, range);
  else if (v < -kAxisDeflection && within(h)) target = glm::vec3(p.x, p.y, -range);
  else if (h > kAxisDeflection && within(v)) target = glm::vec3(range, p.y, p.z);
  else if (h < -kAxisDeflection && within(v)) target = glm::vec3(-range, p.y, p.z);
  // Includes the stick at rest, and a stick snapped onto one axis.
  if (h == 0.0f || v == 0.0f) return;
  // Standing on the target leaves the facing as it was rather than snapping to the default rotation.
  if (target != p) self.SetRotation(Transform::LookRotation(target - p, glm::vec3(0, 1, 0)));
  self.SetPosition(MoveTowards(p, target, StepDistance()));
}

}  // namespace botyard
