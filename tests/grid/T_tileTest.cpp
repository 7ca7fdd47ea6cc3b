/*
 * Checks the life of a grid tile: taking a robot in, sliding and turning it home, naming both, and
 * working the doors. The tests load a level for its tiles, switch to play where the behaviour
 * depends on it, and hand a robot over with SetContent. The tile does its work in the frames after
 * that, so a test steps the engine and reads back positions, names and the animators' state
 * number. Names and sliding wait for play, while the door keys also work outside it.
 */
#include "grid/T_tile.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/gtx/quaternion.hpp>

#include "grid/H_hook.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "tests/headless/CoreLoopFixture.h"

namespace botyard::test {
namespace {

using T_tileTest = CoreLoopTest;

// For a robot 1 means walking and 0 standing.
int RobotState(SceneObject* robot) { return robot->GetComponent<AnimationController>()->GetInteger("state"); }
// For a door 1 is shut and 0 open; i must be below the tile's number of door animators, two in the
// loaded level.
int DoorState(T_tile* tile, size_t i) { return tile->anim[i]->GetInteger("state"); }

TEST_F(T_tileTest, ATileNamesItselfByItsContentAndItsRobotAfterItself) {
  Load();
  T_tile* tile = Tile(2);
  SceneObject* robot = MakeRobot('R', tile->transform().Position());
  tile->SetContent(PlaceableObjectType::red_Robot, robot);
  Frames(3);
  // Outside play nothing is renamed.
  EXPECT_EQ(tile->gameObject()->name, "Tile_2_0");
  EXPECT_EQ(robot->name, "RobotRed");

  Play();
  Frames(1);
  EXPECT_EQ(tile->tilename, "Tile_2_0");
  EXPECT_TRUE(tile->assignName);
  // The suffix goes on the object's name only; tilename keeps the plain form, which the robot's
  // name carries and which returns after Clear.
  EXPECT_EQ(tile->gameObject()->name, "Tile_2_0_ok");
  EXPECT_EQ(robot->name, "Robot_to_Tile_2_0");
  tile->Clear();
  Frames(1);
  EXPECT_EQ(tile->gameObject()->name, "Tile_2_0");
}

TEST_F(T_tileTest, SlidesItsRobotHomeAtTwentyFiveUnitsPerSecondAndTakesItOffTheHook) {
  Load();
  Play();
  SceneObject* hookObject = Engine::CreateObject("Hook");
  H_hook* hook = hookObject->AddComponent<H_hook>();
  SceneObject* tip = Engine::CreateObject("Tip", hookObject);
  T_tile* tile = Tile(0);
  const glm::vec3 home = tile->transform().Position();
  SceneObject* robot = MakeRobot('Y', home + glm::vec3(0, 0, 5));
  robot->SetParent(tip, true);
  // The robot is tied to the hook twice, as a child of its tip and in its list, and the tile has
  // to undo both.
  hook->hookableObjects.push_back(robot);
  tile->SetContent(PlaceableObjectType::yellow_Robot, robot);

  // At 25 units per second a step of 0.02 s covers 0.5, so the 5 units take ten frames; the last
  // two show that the robot then stays put.
  constexpr float kStep = 0.02f;
  for (int frame = 1; frame <= 12; ++frame) {
    engine->Tick(kStep);
    const float left = glm::distance(robot->transform.Position(), home);
    if (frame < 10) {
      EXPECT_NEAR(left, 5.0f - 0.5f * float(frame), 1e-4f) << "frame " << frame;
      EXPECT_EQ(RobotState(robot), 1) << "walking while it travels, frame " << frame;
    } else {
      EXPECT_LT(left, 1e-4f) << "frame " << frame;
      EXPECT_EQ(RobotState(robot), 0) << "standing from the frame it arrives, frame " << frame;
    }
  }
  EXPECT_EQ(robot->Parent(), nullptr);
  EXPECT_TRUE(hook->hookableObjects.empty());
}

TEST_F(T_tileTest, ARobotTurnsAsItSlidesAndStandsOnTheTileFacingTheFront) {
  // Robots arrive turned whichever way their road ran; a tile may itself be turned with its factory.
  struct Case {
    float tileYaw;
    glm::vec3 robotEuler;  // degrees
  };
  const Case cases[] = {{0.0f, {0, 90, 0}}, {0.0f, {0, -135, 0}}, {0.0f, {8, 170, -5}}, {30.0f, {0, 90, 0}}};
  const glm::vec3 up{0, 1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE("tile yaw " + std::to_string(c.tileYaw) + ", robot yaw " + std::to_string(c.robotEuler.y));
    Load();
    Play();
    T_tile* tile = Tile(3);
    tile->transform().SetRotation(glm::angleAxis(glm::radians(c.tileYaw), up));
    const glm::vec3 home = tile->transform().Position();
    SceneObject* robot = MakeRobot('B', home + glm::vec3(2, 0, 3));
    robot->transform.SetRotation(glm::quat(glm::radians(c.robotEuler)));
    const glm::quat start = robot->transform.Rotation();
    tile->SetContent(PlaceableObjectType::blue_Robot, robot);
    // The front is the tile's -z: the way towards the camera in the factory as shipped.
    const glm::vec3 front = tile->transform().Rotation() * glm::vec3(0, 0, -1);

    engine->Tick(0.02f);  // half a unit of the six to go
    const float turned = glm::angle(glm::inverse(start) * robot->transform.Rotation());
    const float wholeTurn = glm::angle(glm::inverse(start) * tile->ParkedRotation());
    // The offset (2, 0, 3) is about 3.61 units long, so a slide of 0.5 covers about 0.139 of the
    // way; a turn of 90 degrees would be 12.5 degrees along.
    EXPECT_NEAR(turned, wholeTurn * 0.5f / glm::sqrt(13.0f), 0.02f) << "turned by the share of the way slid";
    Frames(20);
    EXPECT_LT(glm::distance(robot->transform.Position(), home), 1e-4f);
    EXPECT_GT(glm::dot(robot->transform.Forward(), front), 0.9999f);
    EXPECT_GT(glm::dot(robot->transform.Up(), up), 0.9999f) << "standing upright";
  }
}

TEST_F(T_tileTest, ARobotStopsWhereItIsWhenPlayEnds) {
  Load();
  Play();
  T_tile* tile = Tile(1);
  // Ten units are 0.4 s of travel, so the pause can catch the robot on its way; one already home
  // would stand still in any state.
  SceneObject* robot = MakeRobot('B', tile->transform().Position() + glm::vec3(0, 0, 10));
  tile->SetContent(PlaceableObjectType::blue_Robot, robot);
  Frames(3);
  const glm::vec3 stopped = robot->transform.Position();
  Game()->gameState = GameState::Pause;
  Frames(5);
  EXPECT_EQ(robot->transform.Position(), stopped);
}

TEST_F(T_tileTest, ARobotAlreadyOnItsTileEndsTheFrameStanding) {
  Load();
  Play();
  T_tile* tile = Tile(0);
  SceneObject* robot = MakeRobot('G', tile->transform().Position());
  Frames(1);  // its own first frame of play sets it walking
  // Makes sure the robot is walking before the hand-over, so the 0 at the end must come from a
  // tile whose robot had no way to go.
  robot->GetComponent<AnimationController>()->SetInteger("state", 1);
  tile->SetContent(PlaceableObjectType::green_Robot, robot);
  Frames(1);
  EXPECT_EQ(RobotState(robot), 0);
}

TEST_F(T_tileTest, DoorsOpenAndCloseAgainAtTheFirstOfTheirDelayedCalls) {
  Load();
  T_tile* tile = Tile(0);
  ASSERT_EQ(tile->anim.size(), 2u);
  EXPECT_EQ(DoorState(tile, 0), 1);
  tile->OpenDoor();
  EXPECT_EQ(DoorState(tile, 0), 0);
  EXPECT_EQ(DoorState(tile, 1), 0);
  RunFor(0.4);
  tile->OpenDoor();  // a second call 0.4 s later schedules another close
  // Now just short of 0.7 s after the first call. The second call's own close would come at 1.1 s,
  // so doors that shut two ticks later obey the first.
  RunFor(0.3 - kTick);
  EXPECT_EQ(DoorState(tile, 0), 0);
  Frames(2);
  EXPECT_EQ(DoorState(tile, 0), 1) << "closed 0.7 s after the first call";
  EXPECT_EQ(DoorState(tile, 1), 1);
}

TEST_F(T_tileTest, TheKeysOAndCOpenAndCloseEveryTileInAnyState) {
  Load();
  ASSERT_NE(State(), GameState::Play);
  Input::QueueKey(Key::O);
  Frames(1);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(DoorState(Tile(x), 0), 0);
  Input::QueueKey(Key::C);
  Frames(1);
  for (int x = 0; x < 6; ++x) EXPECT_EQ(DoorState(Tile(x), 1), 1);
}

TEST_F(T_tileTest, ATileBeginsEmptyWithItsDoorsShutWhateverWasAuthored) {
  Load();
  SceneObject* o = Engine::Clone(engine->GetContent().FindTemplate("Tile"));
  T_tile* tile = o->GetComponent<T_tile>();
  // Written before the clone's first frame, which is where the tile resets its content and shuts
  // its doors.
  tile->placeableObjectType = PlaceableObjectType::red_Robot;
  tile->anim[0]->SetInteger("state", 0);
  Frames(1);
  EXPECT_TRUE(tile->IsEmpty());
  EXPECT_EQ(DoorState(tile, 0), 1);
}

}  // namespace
}  // namespace botyard::test
