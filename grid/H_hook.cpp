#include "grid/H_hook.h"

#include <string>

#include <glm/glm.hpp>

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "grid/R_Robot.h"
#include "grid/RobotFactory.h"
#include "movement/BadFollower.h"
#include "movement/ControllerFollowFinger.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/render/WorldText.h"

namespace botyard {

BOTYARD_COMPONENT(H_hook) {
  t.Field("moveSpeed", &H_hook::moveSpeed);
  t.Field("sumniUrdtal", &H_hook::sumniUrdtal);
  t.Field("target", &H_hook::target);
  t.Field("gol", &H_hook::gol);
  t.Field("points", &H_hook::points);
  t.Field("tightenRopes", &H_hook::tightenRopes);
  t.State("hookableObjects", &H_hook::hookableObjects);
  t.Field("damarAnim", &H_hook::damarAnim);
  t.Field("cursor", &H_hook::cursor);
  t.Field("rope", &H_hook::rope);
  t.Field("olsNemehHurd", &H_hook::olsNemehHurd);
  t.Field("olsHasahHurd", &H_hook::olsHasahHurd);
  t.State("isthrow", &H_hook::isthrow);
  t.State("pulling", &H_hook::pulling);
  t.Field("catchCount", &H_hook::catchCount);
  t.Field("catchSpark", &H_hook::catchSpark);
  t.Action("Shidelt", &H_hook::Shidelt);
}

namespace {
// Straight towards `to` by at most `step`, landing exactly on it when closer.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
  glm::vec3 gap = to - from;
  float d = glm::length(gap);
  if (d <= step || d == 0.0f) return to;
  return from + gap * (step / d);
}
}  // namespace

void H_hook::OnCreate() { instance = this; }

void H_hook::Update() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::Play) HandleRopeMovement();
}

void H_hook::Shidelt() {
  // A lifted finger while the hook is out changes nothing a player hears.
  if (!isthrow && !pulling) Feedback::Play(Moment::Throw);
  isthrow = true;
}

void H_hook::HandleRopeMovement() {
  ShowGuides();
  if (isthrow) {
    if (AnimationController* a = damarAnim.Get()) a->SetEnabled(true);
    if (!pulling) FlyOut();
  }
  if (pulling) PullBack();
}

void H_hook::ShowGuides() {
  // Guide points and taut pieces stay lit only ahead of the hook.
  const float hookZ = transform().Position().z;
  for (size_t i = 0; i < points.size(); ++i) {
    SceneObject* p = points[i].Get();
    if (!p) continue;
    const bool ahead = hookZ <= p->transform.Position().z;
    p->SetActive(ahead);
    if (i < tightenRopes.size())
      if (SceneObject* piece = tightenRopes[i].Get()) piece->SetActive(ahead);
  }
}

void H_hook::FlyOut() {
  SceneObject* to = target.Get();
  if (!to) return;
  const glm::vec3 here = transform().Position();
  const glm::vec3 there = to->transform.Position();
  if (glm::distance(here, there) > kArrivedDistance) {
    transform().SetPosition(MoveTowards(here, there, moveSpeed * Time::deltaTime));
    // Tested at the start of the step, so the last step may take the rope a little past the limit.
    const float length = RopeLength();
    if (length < kMaxRopeLength) SetRopeLength(length + olsNemehHurd * Time::deltaTime);
  } else {
    pulling = true;
  }
}

void H_hook::PullBack() {
  SceneObject* rest = gol.Get();
  if (!rest) return;
  // A robot destroyed while it hung here is no longer carried.
  std::erase_if(hookableObjects, [](const Ref<SceneObject>& h) { return !h; });
  const glm::vec3 here = transform().Position();
  const glm::vec3 there = rest->transform.Position();
  // The robots hang behind the tip, so the hook hands over that many units short of its rest point. An
  // empty hook lands exactly on the rest point, but a turned rig reads its world position back a hair off:
  // the tolerance keeps that from holding off the hand-over for ever.
  if (glm::distance(here, there) > float(hookableObjects.size()) + kHandOverTolerance) {
    const float length = RopeLength();
    if (length > kMinRopeLength) SetRopeLength(length - olsHasahHurd * Time::deltaTime);
    transform().SetPosition(MoveTowards(here, there, moveSpeed * Time::deltaTime));
    isthrow = false;
  } else {
    HandOver();
  }
}

void H_hook::HandOver() {
  std::erase_if(hookableObjects, [](const Ref<SceneObject>& h) { return !h; });
  // The hook keeps its list: each tile takes its own robot off it once it has the robot.
  if (RobotFactory* factory = RobotFactory::instance.Get()) {
    for (auto& robot : hookableObjects) factory->WaitingRobots.push_back(robot);
    factory->PlaceRobotNextToBlockType();
  }
  if (AnimationController* a = damarAnim.Get()) a->SetEnabled(false);
  pulling = false;
  if (auto* rig = gameObject()->GetComponentInParent<ControllerFollowFinger>()) rig->EndPull();
}

void H_hook::OnTriggerEnter(Collider* other) {
  SceneObject* robot = other ? other->gameObject() : nullptr;
  if (!robot || !robot->CompareTag("robot")) return;
  // A robot that hit the tower stays half a second before it goes: taken now, it would vanish from the hook
  // and leave a place that counts as caught for the rest of the level.
  if (const R_Robot* r = robot->GetComponent<R_Robot>(); r && r->IsRemoved()) return;
  std::erase_if(hookableObjects, [](const Ref<SceneObject>& h) { return !h; });
  const size_t caught = hookableObjects.size();
  if (caught >= size_t(kMaxCaught)) return;

  // With as many free tiles as robots already on the hook, there is no room for another: pass it by.
  if (caught > 0) {
    RobotFactory* factory = RobotFactory::instance.Get();
    if (factory && factory->ReturnEmptyTilesCount() == int32_t(caught)) return;
    SceneObject* first = hookableObjects.front().Get();
    R_Robot* firstRobot = first ? first->GetComponent<R_Robot>() : nullptr;
    R_Robot* touched = robot->GetComponent<R_Robot>();
    if (firstRobot && touched && firstRobot->placeableObjectType != touched->placeableObjectType) {
      pulling = true;  // another colour turns the hook back
      return;
    }
  }
  Catch(*robot, caught);
  // Each robot on the hook rings a little higher than the one before.
  Feedback::Play(Moment::Catch, 1.0f + 0.12f * float(caught));
  ShowCatch(*robot, caught + 1);
  if (caught + 1 == size_t(kMaxCaught)) pulling = true;
}

void H_hook::Catch(SceneObject& robot, size_t alreadyCaught) {
  hookableObjects.push_back(&robot);
  SceneObject* tip = sumniUrdtal.Get();
  const float hookX = transform().Position().x;
  const float tipZ = tip ? tip->transform.Position().z : transform().Position().z;
  const size_t count = hookableObjects.size();

  // Newest at the tip, the earlier ones 2 and 4 units behind it; each placement lifts a robot a little.
  auto place = [&](SceneObject& r, size_t index) {
    const float behind = kHangSpacing * float(count - 1 - index);
    const glm::vec3 at = r.transform.Position();
    r.transform.SetPosition({hookX, at.y + kRiseOnCatch, tipZ - behind});
  };

  for (size_t i = 0; i < count; ++i) {
    SceneObject* r = hookableObjects[i].Get();
    if (!r) continue;
    BadFollower* follower = r->GetComponent<BadFollower>();
    if (alreadyCaught < 2 && !follower) continue;
    if (tip) r->SetParent(tip, true);
    if (alreadyCaught == 0) place(*r, i);
    if (follower) {
      follower->IDiedUrdahHulee();
      follower->track.Reset();
    }
    Collider* collider = r->GetComponent<Collider>();
    if (collider) collider->SetEnabled(false);
    // Told rather than left to notice: a robot would otherwise look for the signs in every frame.
    if (collider && follower)
      if (R_Robot* robot = r->GetComponent<R_Robot>()) robot->Caught();
  }
  if (alreadyCaught > 0)
    for (size_t i = 0; i < count; ++i)
      if (SceneObject* r = hookableObjects[i].Get()) place(*r, i);
}

void H_hook::ShowCatch(SceneObject& robot, size_t holding) {
  const glm::vec3 at = robot.transform.Position();
  if (catchSpark) Engine::Clone(catchSpark, at);
  if (!catchCount) return;
  SceneObject* label = Engine::Clone(catchCount, transform().Position() + glm::vec3(0.0f, 1.6f, 0.0f));
  if (WorldText* text = label ? label->GetComponent<WorldText>() : nullptr)
    text->text = std::to_string(holding) + "/" + std::to_string(kMaxCaught);
}

float H_hook::RopeLength() const {
  const Rope* r = rope.Get();
  return r ? r->RestLength() : 0.0f;
}

void H_hook::SetRopeLength(float length) {
  if (RopeCursor* c = cursor.Get()) c->ChangeLength(length);
}

}  // namespace botyard
