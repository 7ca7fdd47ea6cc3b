/*
 * Brings a robot to its ends. Update notices a catch from what the hook changed on the robot and
 * counts it off the level, but the robot lives on to be parked in the factory. Touching the tower
 * runs Ustga, as the factory does for matched robots, and that removes it for good.
 */
#include "grid/R_Robot.h"

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "grid/Levell.h"
#include "grid/TowerController.h"
#include "movement/BadFollower.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"

namespace botyard {

namespace {
constexpr float kTowerDamage = 0.5f;
constexpr float kRemoveDelay = 0.5f;  // long enough to see it drop and burst
const char* const kTowerTag = "Shield";
}  // namespace

BOTYARD_COMPONENT(R_Robot) {
  t.Field("remove", &R_Robot::remove);
  t.Field("blast", &R_Robot::blast);
  t.Field("coinvfx", &R_Robot::coinvfx);
  t.Field("increaseTextTemplate", &R_Robot::increaseTextTemplate);
  t.Field("placeableObjectType", &R_Robot::placeableObjectType);
  t.State("anim", &R_Robot::anim);
  t.State("isHooked", &R_Robot::isHooked);
}

void R_Robot::Start() { anim = GetComponent<AnimationController>(); }

void R_Robot::Update() {
  GameManager* gm = GameManager::Instance();
  if (gm && (gm->gameState == GameState::GameOver || gm->gameState == GameState::Completed))
    Engine::Destroy(gameObject());

  // The hook marks a catch by switching the collider off and taking the path away.
  Collider* collider = GetComponent<Collider>();
  BadFollower* follower = GetComponent<BadFollower>();
  // isHooked keeps this to one run; without it the robot would be counted off again each frame the
  // conditions hold.
  if (collider && !collider->enabled() && follower && !follower->track && !isHooked) {
    if (remove) Engine::Clone(remove, transform().Position(), transform().Rotation());
    if (Levell* level = Levell::instance.Get()) level->RemoveRobot(gameObject());
    if (AnimationController* a = anim.Get()) a->SetInteger("state", 0);
    isHooked = true;
  }
}

void R_Robot::Ustga() {
  // Set at once because the object stays for another half second, in which the hook can still
  // touch it and must pass it by.
  removed = true;
  Feedback::Play(Moment::Pop);
  if (Levell* level = Levell::instance.Get()) level->RemoveRobot(gameObject());
  if (Body* body = GetComponent<Body>()) body->SetKinematic(false);
  const glm::vec3 at = transform().Position();
  if (remove) Engine::Clone(remove, at, transform().Rotation());
  // The floating text keeps its own authored rotation; only its place is the robot's.
  if (increaseTextTemplate) {
    Engine::Clone(increaseTextTemplate, at);
  }
  Engine::Destroy(gameObject(), kRemoveDelay);
}

void R_Robot::OnTriggerEnter(Collider* other) {
  SceneObject* hit = other ? other->gameObject() : nullptr;
  if (!hit || !hit->CompareTag(kTowerTag)) return;
  if (BadFollower* follower = GetComponent<BadFollower>()) follower->SetEnabled(false);
  if (blast) Engine::Clone(blast, transform().Position(), transform().Rotation());
  // The robot is counted off before the tower takes damage. If it was the last one, the win is
  // already pending when the tower is hit, and Levell::Win drops it if the level is lost in the
  // meantime.
  Ustga();
  if (TowerController* tower = hit->GetComponent<TowerController>()) tower->GetDamage(kTowerDamage);
}

}  // namespace botyard
