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
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"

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
  t.Field("matchBurst", &R_Robot::matchBurst);
  t.Field("placeableObjectType", &R_Robot::placeableObjectType);
  t.State("anim", &R_Robot::anim);
  t.State("isHooked", &R_Robot::isHooked);
}

void R_Robot::OnCreate() { OnCreated.Raise(this); }

void R_Robot::Start() {
  anim = GetComponent<AnimationController>();
  // A robot authored as caught (its collider off, no road: a stand-in level's) counts as caught at once.
  const Collider* collider = GetComponent<Collider>();
  const BadFollower* follower = GetComponent<BadFollower>();
  if (collider && !collider->enabled() && follower && !follower->track) caught_ = true;
}

void R_Robot::Update() {
  GameManager* gm = GameManager::Instance();
  if (gm && (gm->gameState == GameState::GameOver || gm->gameState == GameState::Completed))
    Engine::Destroy(gameObject());

  if (caught_ && !isHooked) {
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
  // Not Ustga: the robot did damage and was not dealt with, so no "+1" rises from the tower.
  Remove(false);
}

void R_Robot::Ustga() { Remove(true); }

void R_Robot::Remove(bool withText) {
  removed = true;
  Feedback::Play(Moment::Pop);
  if (Levell* level = Levell::instance.Get()) level->RemoveRobot(gameObject());
  if (Body* body = GetComponent<Body>()) body->SetKinematic(false);
  const glm::vec3 at = transform().Position();
  if (remove) Engine::Clone(remove, at, transform().Rotation());
  // The floating text keeps its own authored rotation; only its place is the robot's.
  if (withText && increaseTextTemplate) Engine::Clone(increaseTextTemplate, at);
  Engine::Destroy(gameObject(), kRemoveDelay);
}

glm::vec4 R_Robot::BodyColour() const {
  const MeshRenderer* body = gameObject()->GetComponentInChildren<MeshRenderer>();
  return body && !body->materials.empty() ? body->materials.front().color : glm::vec4(1.0f);
}

void R_Robot::BurstAt(const glm::vec3& at) {
  if (!matchBurst) return;
  SceneObject* burst = Engine::Clone(matchBurst, at);
  ParticleBurst* particles = burst ? burst->GetComponentInChildren<ParticleBurst>(true) : nullptr;
  if (!particles) return;
  // The body's colour, and a lighter tint of it for the sparkle; the burst fires once it has them.
  const glm::vec4 colour = BodyColour();
  particles->colors = {colour, glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.45f), colour.w)};
  if (!burst->activeSelf()) burst->SetActive(true);
  else particles->Fire();
}

void R_Robot::OnTriggerEnter(Collider* other) {
  SceneObject* hit = other ? other->gameObject() : nullptr;
  if (!hit || !hit->CompareTag(kTowerTag)) return;
  BreakAtTower();
  if (TowerController* tower = hit->GetComponent<TowerController>()) tower->GetDamage(kTowerDamage);
}

}  // namespace botyard
