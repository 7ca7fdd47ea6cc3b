/*
 * Turns a drag into sideways movement of an indicator and eases the launcher after it. During
 * play, Update anchors the drag with GetDistanceMove when the pointer goes down; while it is held,
 * Movement places the indicator within its limits and calls MovementFollow to turn and move the
 * rig. Letting go calls Shidelt on the Throwable below it. The local positions of indicator and
 * rig are compared directly, so both have to sit under the same parent, which CreateHolder and
 * CreateIndicator arrange.
 */
#include "movement/ControllerFollowFinger.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "flow/GameManager.h"
#include "movement/Throwable.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"

namespace botyard {

BOTYARD_COMPONENT(ControllerFollowFinger) {
  t.Field("moveSpeed", &ControllerFollowFinger::moveSpeed);
  t.Field("rotateSpeed", &ControllerFollowFinger::rotateSpeed);
  t.Field("rangeType", &ControllerFollowFinger::rangeType);
  t.Field("running", &ControllerFollowFinger::running);
  t.Field("movementType", &ControllerFollowFinger::movementType);
  t.State("ShowStop", &ControllerFollowFinger::ShowStop);
  t.Field("FollowRotate", &ControllerFollowFinger::FollowRotate);
  t.Field("unStop", &ControllerFollowFinger::unStop);
  t.Field("moveStepUnit", &ControllerFollowFinger::moveStepUnit);
  t.Field("moveRange", &ControllerFollowFinger::moveRange);
  t.State("worldStartPos", &ControllerFollowFinger::worldStartPos);
  t.State("worldDistance", &ControllerFollowFinger::worldDistance);
  t.State("deltaSpeed", &ControllerFollowFinger::deltaSpeed);
  t.State("posStart", &ControllerFollowFinger::posStart);
  t.State("posCenter", &ControllerFollowFinger::posCenter);
  t.State("posDistance", &ControllerFollowFinger::posDistance);
  t.State("isReset", &ControllerFollowFinger::isReset);
  t.State("resetTimer", &ControllerFollowFinger::resetTimer);
  t.State("parentChild", &ControllerFollowFinger::parentChild);
  t.Field("indicatorChild", &ControllerFollowFinger::indicatorChild);
  t.Field("stop_dude", &ControllerFollowFinger::stop_dude);
  t.Field("isHolder", &ControllerFollowFinger::isHolder);
  t.Field("roteteAngleY", &ControllerFollowFinger::roteteAngleY);
  t.Action("CreateIndicator", &ControllerFollowFinger::CreateIndicator);
}

void ControllerFollowFinger::Start() {
  if (SceneObject* holder = Engine::Find(kHolderName)) parentChild = holder;
  posCenter = glm::vec3(0.0f);
  // Both axes scale by the width, so a drag maps to the same distance either way.
  deltaSpeed = glm::vec2(float(Screen::width), float(Screen::width));
}

void ControllerFollowFinger::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play || stop_dude || running) return;

  if (!FollowRotate) {
    const glm::vec3 euler = transform().EulerAngles();
    // The test is on the squared length, so a rotation under about 0.00001 counts as zero and the
    // transform is not written.
    if (glm::dot(euler, euler) >= 1e-10f) transform().SetEulerAngles(glm::vec3(0.0f));
  }
  const bool oneAxisBox = rangeType == RangeType::RECTANGLE &&
                          (movementType == ControllerDirection::Horizontal || movementType == ControllerDirection::Vertical);
  ShowStop = oneAxisBox;
  // Other setups clear unStop here, so MovementFollow's unStop branches serve a one-axis
  // rectangle.
  if (!oneAxisBox) unStop = false;

  // Decided once, at the press: one that began on the UI is ignored through its release, so it
  // neither drags the indicator nor reaches the hook.
  if (Input::PointerWentDown()) pressOnUi = Canvas::AnyTakesPointerAt(Input::PointerPosition());
  if (pressOnUi) {
    if (Input::PointerWentUp()) pressOnUi = false;
    return;
  }
  if (Input::PointerWentDown()) GetDistanceMove();
  if (Input::PointerHeld()) Movement();
  // Movement sets isReset at the limit, and it stays set until the timer runs out, even if the
  // finger comes back sooner.
  if (isReset) {
    resetTimer += Time::deltaTime;
    // Re-anchoring where the finger now is lets a reversed drag move the indicator back at once.
    if (resetTimer >= kResetDelay) {
      resetTimer = 0.0f;
      isReset = false;
      GetDistanceMove();
    }
  }
  if (Input::PointerWentUp())
    if (Throwable* hook = gameObject()->GetComponentInChildren<Throwable>()) hook->Shidelt();
}

// Stores the gap between finger and indicator so that a press does not make the indicator jump.
// With a screen 1000 wide, moveStepUnit.x 10 and the indicator at x = 1, a press at 500 gives
// worldStartPos.x 5 and worldDistance.x 4; dragging to 600 then makes Movement compute 1 + 5 - 4 =
// 2. The y members stand for the indicator's local z.
void ControllerFollowFinger::GetDistanceMove() {
  SceneObject* indicator = indicatorChild.Get();
  if (!indicator) return;
  posStart = Input::PointerPosition();
  const glm::vec3 local = indicator->transform.localPosition;
  worldStartPos.x = moveStepUnit.x * posStart.x / deltaSpeed.x;
  worldDistance.x = worldStartPos.x - local.x;
  worldStartPos.y = moveStepUnit.y * posStart.y / deltaSpeed.y;
  worldDistance.y = worldStartPos.y - local.z;
}

float ControllerFollowFinger::PointInsideSphere(glm::vec3 point, glm::vec3 center, float /*radius*/) const {
  return glm::distance(point, center);
}

void ControllerFollowFinger::Movement() {
  SceneObject* indicator = indicatorChild.Get();
  if (!indicator) return;
  posDistance = Input::PointerPosition() - posStart;
  glm::vec2 t = glm::vec2(posDistance.x, posDistance.y) * moveStepUnit / deltaSpeed + worldStartPos - worldDistance;
  glm::vec3& local = indicator->transform.localPosition;

  if (rangeType == RangeType::RECTANGLE) {
    t.x = std::clamp(t.x, -moveRange.x, moveRange.x);
    t.y = std::clamp(t.y, -moveRange.y, moveRange.y);
    if (std::abs(t.x) >= moveRange.x || std::abs(t.y) >= moveRange.y) isReset = true;
  } else {
    // A circle of radius moveRange.x about posCenter. With radius 3, the centre at zero and p =
    // (3, 0, 4), d is 5 and x becomes 3 * 3 / 5 = 1.8, so vertical travel pulls the indicator
    // inward.
    const glm::vec3 p(t.x, local.y, t.y);
    const float d = PointInsideSphere(p, posCenter, moveRange.x);
    if (d > moveRange.x) {
      isReset = true;
      t.x = posCenter.x + moveRange.x * (p.x - posCenter.x) / d;
    }
  }
  // Only x follows the finger; its vertical travel takes part in the limit alone.
  local.x = t.x;
  MovementFollow();
}

void ControllerFollowFinger::MovementFollow() {
  SceneObject* indicator = indicatorChild.Get();
  if (!indicator) return;
  const glm::vec3 ind = indicator->transform.localPosition;
  Transform& rig = transform();
  const glm::vec3 h = rig.localPosition;

  if (FollowRotate) {
    glm::vec3 d = ind - h;
    if (unStop) {
      d = ind;
      const float len = glm::length(d);
      if (len > moveStepUnit.x) d *= moveStepUnit.x / len;
    }
    // With the indicator almost on the rig there is no usable direction, so the rotation is left
    // alone.
    if (glm::length(d) > kMinLookDistance)
      rig.localRotation = glm::slerp(rig.localRotation, Transform::LookRotation(d, glm::vec3(0, 1, 0)), rotateSpeed);
  }

  // Normally the rig heads for the indicator; with unStop the indicator's offset acts as a push
  // that goes on while the pointer is held. With h.x = 2 and ind.x = 1 the target is 1 normally
  // and 2.5 with unStop.
  glm::vec3 target = h;
  switch (movementType) {
    case ControllerDirection::Horizontal:
      target = unStop ? glm::vec3(h.x + 0.5f * ind.x, h.y, h.z) : glm::vec3(ind.x, h.y, h.z);
      break;
    case ControllerDirection::Vertical:
      target = unStop ? glm::vec3(h.x, h.y, h.z + 0.5f * ind.z) : glm::vec3(h.x, h.y, ind.z);
      break;
    case ControllerDirection::Both:
    case ControllerDirection::Line:
      target = glm::vec3(ind.x, h.y, ind.z);
      break;
  }
  // Covers a share of the remaining gap: moveSpeed 10 over a 0.02 second frame moves 20% of it.
  // The clamp keeps a long frame from overshooting the target.
  rig.localPosition = h + (target - h) * std::clamp(moveSpeed * Time::deltaTime, 0.0f, 1.0f);
}

// Puts a holder in the rig's place in the hierarchy and the rig beneath it, unless parentChild is
// already set. The holder must take the rig's old parent before the rig moves under it. _holder is
// handed back unchanged.
bool ControllerFollowFinger::CreateHolder(bool _holder, const std::string& /*label*/) {
  if (parentChild.Get()) return _holder;
  SceneObject* rig = gameObject();
  SceneObject* holder = Engine::Find(kHolderName);
  if (!holder) holder = Engine::CreateObject(kHolderName);
  parentChild = holder;
  holder->SetParent(rig->Parent(), true);
  rig->SetParent(holder, true);
  rig->transform.SetRotation(glm::quat(1, 0, 0, 0));
  holder->transform.SetRotation(glm::quat(1, 0, 0, 0));
  CreateIndicator();
  return _holder;
}

void ControllerFollowFinger::CreateIndicator() {
  SceneObject* holder = parentChild.Get();
  if (!holder) holder = Engine::Find(kHolderName);
  if (holder) holder->transform.SetRotation(glm::quat(1, 0, 0, 0));

  // Found by name first, so running this again reuses the indicator.
  SceneObject* indicator = Engine::Find(kIndicatorName);
  if (!indicator) {
    indicator = Engine::CreateObject(kIndicatorName);
    indicator->AddComponent<MeshRenderer>()->mesh = Primitive::Sphere;
  }
  indicatorChild = indicator;
  indicator->name = kIndicatorName;
  if (holder) indicator->SetParent(holder, false);
  MeshRenderer* renderer = indicator->GetComponent<MeshRenderer>();
  if (!renderer) {
    renderer = indicator->AddComponent<MeshRenderer>();
    renderer->mesh = Primitive::Sphere;
  }
  indicator->transform.localScale = glm::vec3(0.4f);
  // Set after the parenting, because the rig's local position is only meaningful to the indicator
  // under the same holder. It starts 2 units ahead along z, and Movement changes only its x.
  indicator->transform.localPosition = transform().localPosition + glm::vec3(0, 0, 2);

  Material own = renderer->material();
  own.color = glm::vec4(1, 0, 0, 1);
  renderer->material() = own;

  // The indicator must touch nothing: its collider goes now, not at the end of the frame.
  if (SphereCollider* collider = indicator->GetComponent<SphereCollider>()) {
    collider->SetEnabled(false);
    Engine::Destroy(collider);
  }
}

}  // namespace botyard
