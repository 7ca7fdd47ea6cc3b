#include "movement/ControllerFollowFingerRotate.h"

#include <cmath>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Input.h"

namespace botyard {

BOTYARD_COMPONENT(ControllerFollowFingerRotate) {
  t.Field("center", &ControllerFollowFingerRotate::center);
  t.Field("speedRotate", &ControllerFollowFingerRotate::speedRotate);
  t.Field("radius", &ControllerFollowFingerRotate::radius);
  t.State("charDirect", &ControllerFollowFingerRotate::charDirect);
  t.State("rotateType", &ControllerFollowFingerRotate::rotateType);
  t.State("nameType", &ControllerFollowFingerRotate::nameType);
  t.State("ccw", &ControllerFollowFingerRotate::ccw);
  t.Field("moveStepUnit", &ControllerFollowFingerRotate::moveStepUnit);
  t.Field("moveRange", &ControllerFollowFingerRotate::moveRange);
  t.State("worldStartPos", &ControllerFollowFingerRotate::worldStartPos);
  t.State("worldDistance", &ControllerFollowFingerRotate::worldDistance);
  t.State("deltaSpeed", &ControllerFollowFingerRotate::deltaSpeed);
  t.State("posStart", &ControllerFollowFingerRotate::posStart);
  t.State("posDistance", &ControllerFollowFingerRotate::posDistance);
  t.State("indicator", &ControllerFollowFingerRotate::indicator);
  t.Action("RotateZ", &ControllerFollowFingerRotate::RotateZ);
  t.Action("RotateY", &ControllerFollowFingerRotate::RotateY);
  t.Action("RotateX", &ControllerFollowFingerRotate::RotateX);
  t.Action("CW", &ControllerFollowFingerRotate::CW);
  t.Action("CCW", &ControllerFollowFingerRotate::CCW);
  t.Action("ResetTransform", &ControllerFollowFingerRotate::ResetTransform);
  t.Check([](const ControllerFollowFingerRotate& c) -> std::string { return c.center ? "" : "center must be set"; });
}

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

struct Mode {
  glm::vec3 axis;       // what the centre turns about
  glm::vec3 placement;  // where this object sits, times radius: always across the axis
  float quarterTurn;    // added to the centre's bearing from the origin
};

// Indexed by RotateDirection. RotateY and RotateX turn about x and y, not about the axes they are named after.
const Mode kModes[] = {
    {{0, 0, 1}, {0, 1, 0}, 90.0f},   // RotateZ
    {{1, 0, 0}, {0, 0, 1}, -90.0f},  // RotateY
    {{0, 1, 0}, {1, 0, 0}, -90.0f},  // RotateX
};

// The mode a name stands for; none for any other text, which leaves the controller idle.
std::optional<RotateDirection> ModeNamed(const std::string& name) {
  for (int i = 0; i < EnumCount<RotateDirection>(); ++i)
    if (name == EnumNames<RotateDirection>::kNames[i]) return RotateDirection(i);
  return std::nullopt;
}

}  // namespace

void ControllerFollowFingerRotate::Start() {
  RotateZ();
  CCW();
  if (SceneObject* c = center.Get()) gameObject()->SetParent(c, true);
  moveRange = 0.5f * moveStepUnit;
  // Both axes scale by the width, so a drag maps to the same distance either way.
  deltaSpeed = glm::vec2(float(Screen::width), float(Screen::width));
}

void ControllerFollowFingerRotate::Update() {
  // Without a centre there is nothing to turn; the missing reference is reported when the content loads.
  if (!center) return;
  if (Input::PointerWentDown()) GetDistanceMove();
  if (Input::PointerHeld()) Movement();
}

void ControllerFollowFingerRotate::RotateZ() { SelectMode(RotateDirection::RotateZ); }
void ControllerFollowFingerRotate::RotateY() { SelectMode(RotateDirection::RotateY); }
void ControllerFollowFingerRotate::RotateX() { SelectMode(RotateDirection::RotateX); }

void ControllerFollowFingerRotate::SelectMode(RotateDirection mode) {
  nameType = EnumName(mode);
  SceneObject* c = center.Get();
  if (!c) return;
  Transform& self = transform();
  self.SetPosition(glm::vec3(0.0f));
  indicator = glm::vec3(0.0f);
  c->transform.localRotation = glm::quat(1, 0, 0, 0);
  self.SetPosition(self.Position() + radius * kModes[int(mode)].placement);
}

void ControllerFollowFingerRotate::CCW() {
  charDirect = 1;
  ccw = "CCW";
  ResetTransform();
}

void ControllerFollowFingerRotate::CW() {
  charDirect = -1;
  ccw = "CW";
  ResetTransform();
}

void ControllerFollowFingerRotate::ResetTransform() {
  if (auto mode = ModeNamed(nameType)) SelectMode(*mode);
}

void ControllerFollowFingerRotate::GetDistanceMove() {
  // A zero screen width would scale the drag by infinity.
  if (!(deltaSpeed.x > 0.0f && deltaSpeed.y > 0.0f)) return;
  posStart = Input::PointerPosition();
  worldStartPos.x = moveStepUnit.x * posStart.x / deltaSpeed.x;
  worldDistance.x = worldStartPos.x - indicator.x;
  worldStartPos.y = moveStepUnit.y * posStart.y / deltaSpeed.y;
  worldDistance.y = worldStartPos.y - indicator.z;
}

void ControllerFollowFingerRotate::Movement() {
  if (!(deltaSpeed.x > 0.0f && deltaSpeed.y > 0.0f)) return;
  posDistance = Input::PointerPosition() - posStart;
  // Measured from the anchor, which remembers the indicator, so a new drag carries on where the last one ended.
  indicator.x = posDistance.x * moveStepUnit.x / deltaSpeed.x + worldStartPos.x - worldDistance.x;
  indicator.z = posDistance.y * moveStepUnit.y / deltaSpeed.y + worldStartPos.y - worldDistance.y;
  RotatingAround(indicator);
}

void ControllerFollowFingerRotate::RotatingAround(glm::vec3 _value) {
  SceneObject* c = center.Get();
  if (!c) return;
  auto mode = ModeNamed(nameType);
  if (!mode) return;
  const glm::vec3 at = c->transform.Position();
  const float bearing = std::atan2(at.y, at.x) * kDegreesPerRadian;
  const Mode& m = kModes[int(*mode)];
  const float angle = bearing + m.quarterTurn;
  // Absolute, not a step: the turn is a function of the indicator's x alone.
  c->transform.localRotation = glm::angleAxis(glm::radians(_value.x * angle * speedRotate * float(charDirect)), m.axis);
}

}  // namespace botyard
