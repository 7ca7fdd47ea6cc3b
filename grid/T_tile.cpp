#include "grid/T_tile.h"

#include <algorithm>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

BOTYARD_COMPONENT(T_tile) {
  t.State("placeableObjectType", &T_tile::placeableObjectType);
  t.State("myRobot", &T_tile::myRobot);
  t.State("tilename", &T_tile::tilename);
  t.State("assignName", &T_tile::assignName);
  t.Field("placeingSpeed", &T_tile::placeingSpeed);
  t.Field("anim", &T_tile::anim);
  t.Action("OpenDoor", &T_tile::OpenDoor);
  t.Action("CloseDoor", &T_tile::CloseDoor);
}

namespace {
bool InPlay() {
  GameManager* gm = GameManager::Instance();
  return gm && gm->gameState == GameState::Play;
}

void SetRobotState(SceneObject& robot, int state) {
  if (auto* a = robot.GetComponent<AnimationController>()) a->SetInteger("state", state);
}
}  // namespace

void T_tile::Exchange(T_tile& a, T_tile& b) {
  std::swap(a.placeableObjectType, b.placeableObjectType);
  std::swap(a.myRobot, b.myRobot);
}

glm::quat T_tile::ParkedRotation() const {
  return transform().Rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
}

void T_tile::Start() {
  // Whatever was authored, a tile begins the level empty with its doors shut.
  placeableObjectType = PlaceableObjectType::empty;
  CloseDoor();
}

void T_tile::Update() {
  if (InPlay()) {
    if (!assignName) {
      tilename = gameObject()->name;
      assignName = true;
    }
    if (SceneObject* robot = myRobot.Get()) BringRobotHome(*robot);
    NameAfterContent();
  }
  // Development keys, in every state.
  if (Input::KeyWentDown(Key::O)) OpenDoor();
  if (Input::KeyWentDown(Key::C)) CloseDoor();
}

void T_tile::NameAfterContent() {
  // Names change rarely: compare in place rather than build a new name every frame.
  std::string& name = gameObject()->name;
  const bool occupied = !IsEmpty();
  const bool named = name.size() == tilename.size() + (occupied ? kOccupiedSuffix.size() : 0) &&
                     name.compare(0, tilename.size(), tilename) == 0 &&
                     (!occupied || name.compare(tilename.size(), std::string::npos, kOccupiedSuffix) == 0);
  if (!named) name = occupied ? tilename + std::string(kOccupiedSuffix) : tilename;
}

void T_tile::BringRobotHome(SceneObject& robot) {
  const bool named = robot.name.size() == kRobotPrefix.size() + tilename.size() &&
                     robot.name.compare(0, kRobotPrefix.size(), kRobotPrefix) == 0 &&
                     robot.name.compare(kRobotPrefix.size(), std::string::npos, tilename) == 0;
  if (!named) robot.name = std::string(kRobotPrefix) + tilename;
  if (H_hook* hook = H_hook::instance.Get()) std::erase(hook->hookableObjects, Ref<SceneObject>(&robot));

  const glm::vec3 home = transform().Position();
  const glm::vec3 from = robot.transform.Position();
  const glm::vec3 gap = home - from;
  const float distance = glm::length(gap);
  const bool wasHome = distance < kArrivedDistance;
  const float step = kSlideSpeed * Time::deltaTime;
  // The robot turns by the share of the way it slides, so it faces the front the moment it is home.
  if (distance <= step || distance == 0.0f) {
    robot.transform.SetPosition(home);
    robot.transform.SetRotation(ParkedRotation());
  } else {
    robot.transform.SetPosition(from + gap * (step / distance));
    robot.transform.SetRotation(glm::slerp(robot.transform.Rotation(), ParkedRotation(), step / distance));
  }

  // Walking while it travels; standing once it is home (both in the same frame for a robot already there).
  SetRobotState(robot, 1);
  if (glm::length(home - robot.transform.Position()) < kArrivedDistance) {
    SetRobotState(robot, 0);
    if (!wasHome) Feedback::Play(Moment::Park);
  }
  robot.SetParent(nullptr, true);
}

void T_tile::OpenDoor() {
  SetDoors(0);
  Invoke(&T_tile::CloseDoor, kDoorCloseDelay);
}

void T_tile::CloseDoor() { SetDoors(1); }

void T_tile::SetDoors(int state) {
  for (auto& door : anim)
    if (AnimationController* a = door.Get()) a->SetInteger("state", state);
}

}  // namespace botyard
