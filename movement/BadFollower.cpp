#include "movement/BadFollower.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "movement/FollowerBatch.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Body.h"

namespace botyard {

namespace {
constexpr float kCatchStandStill = 2.5f;  // robots ahead of a caught robot stand still this long
constexpr float kReleaseSpeed = 1.0f;
constexpr float kEaseTargetSpeed = 1.0f;
const char* const kStateParameter = "state";

void SetWalkState(SceneObject* robot, int state) {
  if (auto* anim = robot->GetComponent<AnimationController>()) anim->SetInteger(kStateParameter, state);
}

void SetRobotPace(SceneObject& robot, float speed, int state) {
  if (auto* follower = robot.GetComponent<BadFollower>()) follower->speed = speed;
  SetWalkState(&robot, state);
}
}  // namespace

BOTYARD_COMPONENT(BadFollower) {
  t.Field("track", &BadFollower::track);
  t.Field("speed", &BadFollower::speed);
  t.State("distanceTravelled", &BadFollower::distanceTravelled);
  t.Field("urdTaliih", &BadFollower::urdTaliih);
  t.State("ehnii5speed", &BadFollower::ehnii5speed);
  t.State("fast", &BadFollower::fast);
  t.Field("speedChangeDuration", &BadFollower::speedChangeDuration);
}

void BadFollower::OnEnable() {
  batch_ = &FollowerBatch::Get();
  batch_->Add(*this);
  KeepOutOfSimulation(true);
}

void BadFollower::OnDisable() {
  if (batch_) batch_->Remove(*this);
  if (!gameObject()->IsDestroyed()) KeepOutOfSimulation(false);
}

// A walking robot's body is out of the simulation (its collider still meets the hook and the towers): robots
// piled on a spawn point would otherwise each be tested against all the others as they are added and moved,
// and nothing simulated reaches a road (robots drop where they are parked or where they break, and are gone
// before the next robot comes by). It comes back in when the robot stops walking: caught, or switched off.
void BadFollower::KeepOutOfSimulation(bool out) {
  if (outOfSimulation_ == out) return;
  outOfSimulation_ = out;
  if (Body* body = GetComponent<Body>()) body->SetMeetsSimulated(!out);
}

void BadFollower::Update() {
  // The launch waits for play; walking does not (a robot set on a path before play still moves).
  if (!fast) {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->gameState == GameState::Play) {
      if (ehnii5speed) StartRoutine(SmoothSpeedChange(kEaseTargetSpeed));
      else SetWalkState(gameObject(), 1);
      fast = true;
    }
  }
  Path* path = track.Get();
  if (!path) {
    KeepOutOfSimulation(false);
    return;
  }
  if (batch_) batch_->Prepare();
  distanceTravelled += speed * Time::deltaTime;
  // Face along the path at the robot's own distance, the way a walker looks where it is going.
  Transform& t = transform();
  if (batch_ && batch_->Take(*this, t.localPosition, t.localRotation)) return;
  glm::vec3 position;
  glm::quat rotation;
  path->PoseAtDistance(distanceTravelled, EndMode::Loop, position, rotation);
  t.SetPosition(position);
  t.SetRotation(rotation);
}

// A robot destroyed before the timer fires still has to release the ones it halted, or they would
// stay at speed 0.
void BadFollower::OnDestroy() { BackToOrigSpeed(); }

Routine BadFollower::SmoothSpeedChange(float targetSpeed) {
  float elapsed = 0.0f;
  const float initial = speed;
  while (elapsed < speedChangeDuration) {
    // From 12 to 1 over 2.5 seconds, the speed at 1.25 seconds is 12 + 0.5 * (1 - 12) = 6.5. A
    // duration of 0 skips the loop, so nothing is divided by it.
    speed = initial + std::clamp(elapsed / speedChangeDuration, 0.0f, 1.0f) * (targetSpeed - initial);
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  SetWalkState(gameObject(), 1);
  speed = targetSpeed;
}

void BadFollower::IDiedUrdahHulee() {
  if (urdTaliih.empty()) {
    SetEnabled(false);
    return;
  }
  urdTaliih.ForEachInPlay([](SceneObject& ahead) { SetRobotPace(ahead, 0.0f, 0); });
  Invoke(&BadFollower::BackToOrigSpeed, kCatchStandStill);
}

void BadFollower::BackToOrigSpeed() {
  // Robots going with this one (a level's end) are passed over: nothing of theirs runs again.
  urdTaliih.ForEachInPlay([](SceneObject& ahead) { SetRobotPace(ahead, kReleaseSpeed, 1); });
  SetEnabled(false);
  urdTaliih.clear();
}

}  // namespace botyard
