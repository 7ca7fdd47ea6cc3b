#include "grid/R_Robot.h"

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "grid/Levell.h"
#include "grid/TowerController.h"
#include "movement/BadFollower.h"
#include "platform/core/Reflect.h"
#include "platform/path/Path.h"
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
  if (collider && !collider->enabled() && follower && !follower->track && !isHooked) {
    if (remove) Engine::Clone(remove, transform().Position(), transform().Rotation());
    if (Levell* level = Levell::instance.Get()) level->RemoveRobot(gameObject());
    if (AnimationController* a = anim.Get()) a->SetInteger("state", 0);
    isHooked = true;
  }
}

// A road ends at its tower, so a robot at the end of an open road has come to where its tower stands; a
// standing tower has taken it on the way in. After the tower has fallen the robot would walk past its place,
// jump back to the road's start and loop for ever, and the level could never end by itself. It breaks at the
// place instead, as if it had hit the tower, which has nothing left to lose. After the walk of the frame, so
// that the jump back is never drawn.
void R_Robot::LateUpdate() {
  if (removed) return;
  BadFollower* follower = GetComponent<BadFollower>();
  const Path* road = follower ? follower->track.Get() : nullptr;
  if (!road || road->closed || follower->distanceTravelled < road->Length()) return;
  glm::vec3 end;
  glm::quat facing;
  road->PoseAtDistance(road->Length(), EndMode::Stop, end, facing);
  transform().SetPosition(end);
  transform().SetRotation(facing);
  BreakAtTower();
}

void R_Robot::BreakAtTower() {
  if (BadFollower* follower = GetComponent<BadFollower>()) follower->SetEnabled(false);
  if (blast) Engine::Clone(blast, transform().Position(), transform().Rotation());
  Ustga();
}

void R_Robot::Ustga() {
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
  BreakAtTower();
  if (TowerController* tower = hit->GetComponent<TowerController>()) tower->GetDamage(kTowerDamage);
}

}  // namespace botyard
