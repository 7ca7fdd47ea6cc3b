/*
 * Checks how ControllerJoystickSmooth moves and turns its object under four direction rules, by
 * comparing poses after a known number of physics steps. The fixture loads a scene, looks up the
 * mover and the stick and puts the game in Play; a test then picks the rule, the stick's raw
 * output and usually a start position, runs the steps and compares. Horizontal and Vertical share
 * one table of cases and Line has another. Both has tests of its own, as it covers a fraction of
 * the remaining way per step where the others walk at a capped speed. Further tests cover the game
 * states outside Play and a mover without a stick.
 */
#include "movement/ControllerJoystickSmooth.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "flow/GameManager.h"
#include "platform/core/Time.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"
namespace botyard::test {
namespace {

constexpr float kStep = 0.02f;  // one frame of this length is exactly one physics step
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The controllers scene in play: the mover wired to a stick with no dead zone and no snapping, whose
// outputs are set directly.
class ControllerJoystickSmoothTest : public HarnessTest {
 protected:
  ControllerJoystickSmoothTest() : HarnessTest({.content = TestContent("movement/content")}) {}

  // Calling this again replaces both pointers, so a test that switches scene must do so before it
  // configures the mover. The stick is not asserted, because the "unwired" scene is used without
  // one. Play has to be set here: in the other states the mover stands still.
  void Load(const std::string& scene = "controllers") {
    LoadScene(scene);
    mover = Engine::FindObjectOfType<ControllerJoystickSmooth>();
    ASSERT_NE(mover, nullptr);
    stick = Engine::FindObjectOfType<OnScreenJoystick>();
    GameManager::Instance()->gameState = GameState::Play;
  }
  void SetUp() override { Load(); }
  void Steps(int n) { Frames(n, kStep); }
  void Place(glm::vec3 at) { mover->transform().SetPosition(at); }
  glm::vec3 At() const { return mover->transform().Position(); }
  glm::quat Facing() const { return mover->transform().Rotation(); }

  ControllerJoystickSmooth* mover = nullptr;
  OnScreenJoystick* stick = nullptr;
};

// Compares axis by axis; the tolerance absorbs rounding gathered over up to 50 steps. A coordinate
// that is NaN fails, since no comparison with it holds.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& why = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << why;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << why;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << why;
}

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product. That product is the cosine of half the angle between the two, so 1e-5 lets through a
// difference of about half a degree.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, const std::string& why = "") {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f) << why;
}

TEST_F(ControllerJoystickSmoothTest, OutsidePlayNothingMovesWhateverTheStickDoes) {
  stick->SetRawInput({0.7f, 0.7f});
  for (GameState state : {GameState::Start, GameState::GameOver, GameState::Completed, GameState::Pause})
    for (ControllerDirection rule : {ControllerDirection::Horizontal, ControllerDirection::Vertical,
                                     ControllerDirection::Both, ControllerDirection::Line}) {
      GameManager::Instance()->gameState = state;
      mover->controllerDirection = rule;
      // Placed anew for every pair of state and rule. From here the mover would move in Play under
      // each rule: x = 7 is outside the horizontal band, z = 2 leaves room for a vertical step,
      // and a (0.7, 0.7) stick is enough for Both and sends Line towards the origin.
      Place({7, 1, 2});
      Steps(5);
      ExpectNear(At(), {7, 1, 2}, EnumName(state) + " " + EnumName(rule));
      ExpectSameRotation(Facing(), glm::quat(1, 0, 0, 0));
    }
}

// One row of the sliding table. The last two fields have defaults, so a row spells them out only
// when it tests an unusual range or speed.
struct Slide {
  const char* why;
  ControllerDirection rule;
  glm::vec3 from;
  glm::vec2 stick;  // raw outputs: H, V
  int steps;
  glm::vec3 to;
  float range = 5.0f;
  float moveSpeed = 10.0f;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Slide& c, std::ostream* os) { *os << c.why; }

class JoystickSlide : public ControllerJoystickSmoothTest, public ::testing::WithParamInterface<Slide> {};

// The target is taken afresh each step from where the mover now stands. With an output of 0.05 it
// lies 0.05 ahead, less than the 0.2 a step may cover, so three steps give 0.05, 0.10 and 0.15.
// With a full stick the cap of 0.2 applies: 25 steps reach the edge at 5, and the other 25 show
// that it holds there.
TEST_P(JoystickSlide, MovesTowardsTheTargetAtMostMoveSpeedPerSecond) {
  const Slide& s = GetParam();
  mover->controllerDirection = s.rule;
  mover->range = s.range;
  mover->moveSpeed = s.moveSpeed;
  stick->SetRawInput(s.stick);
  Place(s.from);
  Steps(s.steps);
  ExpectNear(At(), s.to, s.why);
  ExpectSameRotation(Facing(), glm::quat(1, 0, 0, 0), "sliding never turns");
}

// At 10 units per second a step covers 0.2.
INSTANTIATE_TEST_SUITE_P(
    HorizontalAndVertical, JoystickSlide,
    ::testing::Values(
        Slide{"outside the band, stick at rest: walks back", ControllerDirection::Horizontal, {7, 1, 2}, {0, 0}, 1, {6.8f, 1, 2}},
        Slide{"and stops on the band's edge", ControllerDirection::Horizontal, {7, 1, 2}, {0, 0}, 30, {5, 1, 2}},
        Slide{"a target closer than a step is landed on", ControllerDirection::Horizontal, {0, 1, 2}, {0.05f, 0}, 3, {0.15f, 1, 2}},
        Slide{"a full stick is held to the band", ControllerDirection::Horizontal, {0, 1, 2}, {1, 0}, 50, {5, 1, 2}},
        Slide{"the vertical output does not count", ControllerDirection::Horizontal, {0, 1, 2}, {0, 1}, 10, {0, 1, 2}},
        Slide{"vertical walks back along z", ControllerDirection::Vertical, {1, 2, -7}, {0, 0}, 1, {1, 2, -6.8f}},
        Slide{"vertical is held to the band", ControllerDirection::Vertical, {1, 2, 0}, {0.5f, -1}, 50, {1, 2, -5}},
        Slide{"a range of 0 is a band of no width", ControllerDirection::Horizontal, {3, 1, 2}, {1, 0}, 50, {0, 1, 2}, 0.0f},
        Slide{"a negative range is read by its size", ControllerDirection::Vertical, {1, 2, 0}, {0, 1}, 50, {1, 2, 3}, -3.0f},
        Slide{"a negative speed stands still, never runs away", ControllerDirection::Horizontal, {7, 1, 2}, {0, 0}, 10, {7, 1, 2}, 5.0f, -10.0f},
        Slide{"a speed that is not a number stands still", ControllerDirection::Horizontal, {7, 1, 2}, {1, 0}, 10, {7, 1, 2}, 5.0f, kNaN},
        Slide{"a horizontal output that is not a number reads as rest", ControllerDirection::Horizontal, {7, 1, 2}, {kNaN, 0.5f}, 1, {6.8f, 1, 2}}),
    ByCaseName(&Slide::why));

TEST_F(ControllerJoystickSmoothTest, BothWalksAndTurnsTowardsTheStickButNotAtATenthOrLess) {
  mover->controllerDirection = ControllerDirection::Both;
  Place({1, 2, 3});
  // The first two deflections sit exactly on the limit of 0.1, which still counts as rest. The
  // third pairs a small output with NaN, which must neither move the mover nor reach its
  // transform.
  for (glm::vec2 rest : {glm::vec2(0.1f, 0.0f), glm::vec2(0.0f, -0.1f), glm::vec2(0.05f, kNaN)}) {
    stick->SetRawInput(rest);
    Steps(3);
    ExpectNear(At(), {1, 2, 3}, "a deflection of 0.1 at most");
    ExpectSameRotation(Facing(), glm::quat(1, 0, 0, 0));
  }

  stick->SetRawInput({0.6f, 0.8f});
  Steps(1);
  // A blend of 10 × 0.02 of the way to p + D, and of the way to facing along D; the height stays.
  ExpectNear(At(), glm::vec3(1, 2, 3) + 0.2f * glm::vec3(0.6f, 0, 0.8f));
  // This heading is about 36.9 degrees from +z, so a fifth of the way is a turn of about 7.4
  // degrees, while the position goes to (1.12, 2, 3.16).
  const glm::quat along = Transform::LookRotation({0.6f, 0, 0.8f});
  ExpectSameRotation(Facing(), glm::slerp(glm::quat(1, 0, 0, 0), along, 0.2f));
}

TEST_F(ControllerJoystickSmoothTest, BothNeverBlendsPastTheStick) {
  mover->controllerDirection = ControllerDirection::Both;
  // 1000 × 0.02 would be a blend of 20, and the infinite turn speed has no finite blend at all.
  // Both must be held to 1, so that one step lands exactly on the target and the full heading
  // rather than beyond them.
  mover->moveSpeed = 1000.0f;
  mover->rotateSpeed = kInf;
  stick->SetRawInput({kInf, -0.5f});  // the horizontal reads as rest
  Steps(1);
  ExpectNear(At(), {0, 0, -0.5f});
  ExpectSameRotation(Facing(), Transform::LookRotation({0, 0, -1}));
}

struct Heading {
  const char* why;
  glm::vec2 stick;
  glm::vec3 target;  // where it looks and walks; nothing happens when it is `kStays`
  glm::vec3 from = {1, 2, 3};
};
void PrintTo(const Heading& c, std::ostream* os) { *os << c.why; }

// NaN is not equal to itself, so the test recognises this marker with isnan on x and not by
// comparing vectors.
const glm::vec3 kStays{kNaN};

class JoystickLine : public ControllerJoystickSmoothTest, public ::testing::WithParamInterface<Heading> {};

TEST_P(JoystickLine, LooksAtAndWalksTowardsTheEndPointTheStickChooses) {
  const Heading& h = GetParam();
  mover->controllerDirection = ControllerDirection::Line;
  // A facing that is neither the identity nor one of the table's headings, so that both an
  // unwanted turn and a reset would show.
  const glm::quat before = Transform::FromEuler({0, 30, 0});
  mover->transform().SetRotation(before);
  stick->SetRawInput(h.stick);
  Place(h.from);
  Steps(1);
  if (std::isnan(h.target.x)) {
    ExpectNear(At(), h.from, h.why);
    ExpectSameRotation(Facing(), before, h.why);
    return;
  }
  const glm::vec3 gap = h.target - h.from;
  const float length = glm::length(gap);
  // "Mostly up" has a gap of 2 along z and ends at z = 3.2. The diagonal has a gap of (-1, -2,
  // -3), about 3.74 long, and ends near (0.947, 1.893, 2.840), so height changes too. A gap of 0
  // takes the first branch, which keeps the division away from zero.
  ExpectNear(At(), length <= 0.2f ? h.target : h.from + gap / length * 0.2f, h.why);
  ExpectSameRotation(Facing(), length > 0.0f ? Transform::LookRotation(gap) : before, h.why);
}

INSTANTIATE_TEST_SUITE_P(
    EndPoints, JoystickLine,
    ::testing::Values(Heading{"stick at rest", {0, 0}, kStays},
                      Heading{"straight up, so H is exactly 0", {0, 0.9f}, kStays},
                      Heading{"V exactly 0", {0.3f, 0}, kStays},
                      Heading{"a horizontal output that is not a number", {kNaN, 0.9f}, kStays},
                      Heading{"mostly up", {0.2f, 0.9f}, {1, 2, 5}},
                      Heading{"mostly down", {0.1f, -0.9f}, {1, 2, -5}},
                      Heading{"mostly right", {0.9f, -0.1f}, {5, 2, 3}},
                      Heading{"mostly left", {-0.9f, 0.1f}, {-5, 2, 3}},
                      Heading{"a diagonal heads for the world origin", {0.7f, 0.7f}, {0, 0, 0}},
                      Heading{"V of exactly -0.5 is not within the band", {0.9f, -0.5f}, {0, 0, 0}},
                      Heading{"H of exactly 0.5 is not past it", {0.5f, 0.2f}, {0, 0, 0}},
                      Heading{"already at the end point: keeps its facing", {0.9f, 0.1f}, {5, 2, 3}, {5, 2, 3}}),
    ByCaseName(&Heading::why));

// The end point keeps the mover's own x and y and takes z from the range, here 0. Covering 3 units
// takes 15 steps; the rest show that it stays there.
TEST_F(ControllerJoystickSmoothTest, ARangeOfZeroMakesTheOriginLineTheEndPoint) {
  mover->controllerDirection = ControllerDirection::Line;
  mover->range = 0.0f;
  stick->SetRawInput({0.1f, 0.9f});
  Place({1, 2, 3});
  Steps(50);
  ExpectNear(At(), {1, 2, 0});
}

TEST_F(ControllerJoystickSmoothTest, WithoutAJoystickNothingMovesUntilOneIsFound) {
  Load("unwired");
  for (ControllerDirection rule : {ControllerDirection::Horizontal, ControllerDirection::Vertical,
                                   ControllerDirection::Both, ControllerDirection::Line}) {
    mover->controllerDirection = rule;
    Steps(5);
    ExpectNear(At(), {7, 0, 0}, EnumName(rule) + ": outside the band, yet no stick to step by");
  }
  // A search that finds nothing must leave the reference empty and the mover still, not fail.
  mover->FindJoystick();
  EXPECT_EQ(mover->joystick.Get(), nullptr) << "none in the scene";
  Steps(5);
  ExpectNear(At(), {7, 0, 0});
}

TEST_F(ControllerJoystickSmoothTest, FindJoystickIsAnActionThatWiresTheScenesStick) {
  // Drops the scene's own wiring, so that the step at the end can succeed only through the stick
  // the action finds. The action is looked up by its name, as text, and a renamed method would
  // therefore break this.
  mover->joystick.Reset();
  const ActionInfo* find = ComponentType::Of<ControllerJoystickSmooth>().FindAction("FindJoystick");
  ASSERT_NE(find, nullptr);
  find->run(mover, nullptr);
  EXPECT_EQ(mover->joystick.Get(), stick);
  stick->SetRawInput({1, 0});
  Steps(1);
  ExpectNear(At(), {0.2f, 0, 0});
}

}  // namespace
}  // namespace botyard::test
