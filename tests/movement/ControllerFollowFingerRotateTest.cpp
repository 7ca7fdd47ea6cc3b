/*
 * Turns a centre object by dragging a finger and checks its rotation together with the rotor hung
 * under it. Finger travel adds up in the indicator, and the indicator, the chosen mode and the
 * direction give the angle: with the centre at the origin, a tenth of the screen is 1 on the
 * indicator and 45 degrees of turn. Modes, directions and resets are run by name as UI actions.
 * The tests load their scene themselves, because the screen width must be set before the
 * controller scales to it.
 */
#include "movement/ControllerFollowFingerRotate.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include "flow/GameManager.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"
namespace botyard::test {
namespace {

constexpr float kWidth = 1080.0f;
constexpr float kTenth = kWidth / 10.0f;  // with the default step unit, moves the indicator by 1

// The controllers scene: a centre at the origin and the rotor wired to it. The game stays in Start
// throughout, because this controller turns in every state.
class ControllerFollowFingerRotateTest : public HarnessTest {
 protected:
  ControllerFollowFingerRotateTest() : HarnessTest({.content = TestContent("movement/content")}) {}

  // The screen size comes before the scene, and the object lookups after it. The one frame at the
  // end lets the controller finish its placement, so the tests start from a settled rotor.
  void Load(const std::string& scene = "controllers") {
    Screen::width = int(kWidth);
    Screen::height = 1920;
    LoadScene(scene);
    rotor = Engine::FindObjectOfType<ControllerFollowFingerRotate>();
    ASSERT_NE(rotor, nullptr);
    centre = Engine::Find("Center");
    Frames(1);  // before the first frame: placed, parented, scaled to the screen
  }
  void Down(float x, float y = 900) { PointerDown({x, y}); }
  void MoveTo(float x, float y = 900) { PointerMove({x, y}); }
  void Up() { PointerUp(); }
  // A whole drag by `dx` pixels to the right, from wherever the finger lands.
  void Drag(float dx, float from = 300) {
    Down(from);
    MoveTo(from + dx);
    Up();
  }
  // Runs one of the controller's UI actions by name, as a bound button would.
  void Action(const char* name) {
    // The action is found through the component type and not through a direct method call, so a
    // renamed or unregistered action fails here with its name.
    const ActionInfo* a = ComponentType::Of<ControllerFollowFingerRotate>().FindAction(name);
    ASSERT_NE(a, nullptr) << name << " is not an action";
    a->run(rotor, nullptr);
  }
  glm::quat Turn() const { return centre->transform.localRotation; }
  glm::vec3 RotorAt() const { return rotor->transform().Position(); }
  ControllerFollowFingerRotate* rotor = nullptr;
  SceneObject* centre = nullptr;
};

// A quaternion and its negative describe the same rotation, so the absolute value of the dot
// product is compared with 1. Without it, an equal turn with flipped signs would fail.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, const std::string& why = "") {
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f) << why;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& why = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << why;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << why;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << why;
}

// The tables below are in degrees, while the quaternion maker takes radians.
glm::quat Degrees(float angle, glm::vec3 axis) { return glm::angleAxis(glm::radians(angle), axis); }

// The scene puts the rotor somewhere else and gives it no parent, so both the place and the parent
// checked here are the controller's work. The screen width serves as the scale on both axes, which
// the vertical drag test relies on.
TEST_F(ControllerFollowFingerRotateTest, BeforeTheFirstFrameTheRotorHangsUnderTheCentreRadiusAboveTheOrigin) {
  Load();
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  EXPECT_EQ(rotor->gameObject()->Parent(), centre);
  ExpectNear(RotorAt(), {0, 5, 0}, "authored at (3, -2, 1), placed by the first mode");
  EXPECT_EQ(rotor->nameType, "RotateZ");
  EXPECT_EQ(rotor->charDirect, 1);
  EXPECT_EQ(rotor->ccw, "CCW");
  EXPECT_EQ(rotor->moveRange, glm::vec2(5, 5));
  EXPECT_EQ(rotor->deltaSpeed, glm::vec2(kWidth, kWidth));
  ExpectSameRotation(Turn(), glm::quat(1, 0, 0, 0));
}

// One mode and direction with the turn they must give. The placement is measured from the world
// origin even where the centre stands elsewhere: with the centre at (2, 2, 0), RotateZ still puts
// the rotor at (0, 5, 0).
struct Turning {
  const char* name;
  const char* mode;
  const char* direction;
  glm::vec3 centreAt;
  glm::vec3 axis;
  glm::vec3 placement;  // where the mode puts the rotor, before the drag
  float degrees;        // the centre's turn after a drag of a tenth of the screen
};
void PrintTo(const Turning& c, std::ostream* os) { *os << c.name; }

class RotateTurning : public ControllerFollowFingerRotateTest, public ::testing::WithParamInterface<Turning> {};

TEST_P(RotateTurning, ATenthOfTheScreenTurnsTheCentreAndSwingsTheRotor) {
  const Turning& c = GetParam();
  Load();
  // The centre moves before the mode is chosen, so that the mode places the rotor with the centre
  // already at its bearing.
  centre->transform.localPosition = c.centreAt;
  Action(c.mode);
  Action(c.direction);
  ExpectNear(RotorAt(), c.placement, "placed by the mode");
  Drag(kTenth);
  EXPECT_NEAR(rotor->indicator.x, 1.0f, 1e-5f);
  const glm::quat expected = Degrees(c.degrees, c.axis);
  ExpectSameRotation(Turn(), expected, c.mode);
  // The rotor keeps its offset from the centre and only swings round it. For RotateZ CCW at the
  // origin, 45 degrees take (0, 5, 0) to about (-3.54, 3.54, 0).
  ExpectNear(RotorAt(), c.centreAt + expected * (c.placement - c.centreAt), "the rotor turns with the centre");
}

// The centre's bearing from the origin is added to a quarter turn: +90 about z, −90 about x and y.
INSTANTIATE_TEST_SUITE_P(
    ModesAndDirections, RotateTurning,
    ::testing::Values(Turning{"RotateZ CCW", "RotateZ", "CCW", {0, 0, 0}, {0, 0, 1}, {0, 5, 0}, 45.0f},
                      Turning{"RotateZ CW", "RotateZ", "CW", {0, 0, 0}, {0, 0, 1}, {0, 5, 0}, -45.0f},
                      Turning{"RotateY CCW", "RotateY", "CCW", {0, 0, 0}, {1, 0, 0}, {0, 0, 5}, -45.0f},
                      Turning{"RotateY CW", "RotateY", "CW", {0, 0, 0}, {1, 0, 0}, {0, 0, 5}, 45.0f},
                      Turning{"RotateX CCW", "RotateX", "CCW", {0, 0, 0}, {0, 1, 0}, {5, 0, 0}, -45.0f},
                      Turning{"RotateX CW", "RotateX", "CW", {0, 0, 0}, {0, 1, 0}, {5, 0, 0}, 45.0f},
                      // bearing 45 degrees: (45 + 90) × 0.5
                      Turning{"RotateZ CCW from a bearing of 45", "RotateZ", "CCW", {2, 2, 0}, {0, 0, 1}, {0, 5, 0},
                              67.5f},
                      // bearing 90 degrees: (90 − 90) × 0.5, no turn at all
                      Turning{"RotateX CCW from a bearing of 90", "RotateX", "CCW", {0, 3, 0}, {0, 1, 0}, {5, 0, 0},
                              0.0f}),
    ByCaseName());

// The indicator follows the finger on both axes, but only its x feeds the angle. A vertical 108
// pixels count as 1 although the screen is 1920 high, because the width is the scale for both.
TEST_F(ControllerFollowFingerRotateTest, VerticalDragsMoveTheIndicatorButNeverTurn) {
  Load();
  Down(540, 900);
  MoveTo(540, 900 + kTenth);
  EXPECT_NEAR(rotor->indicator.z, 1.0f, 1e-5f) << "the vertical scales by the width too";
  MoveTo(540, 100);
  Up();
  EXPECT_EQ(rotor->indicator.x, 0.0f);
  ExpectSameRotation(Turn(), glm::quat(1, 0, 0, 0));
  ExpectNear(RotorAt(), {0, 5, 0});
}

TEST_F(ControllerFollowFingerRotateTest, ANewDragCarriesOnAndCWBetweenDragsStartsAgainFromZero) {
  Load();
  Drag(kTenth);
  // The finger lands at 800 after lifting at 408, and that jump must not count: only the two drags
  // of 108 pixels do, which makes 2 on the indicator and 90 degrees.
  Drag(kTenth, 800);  // anchored against the indicator, not the finger
  EXPECT_NEAR(rotor->indicator.x, 2.0f, 1e-5f);
  ExpectSameRotation(Turn(), Degrees(90, {0, 0, 1}));

  // Choosing a direction also clears the indicator, the turn and the rotor's place. Had the
  // indicator kept its 2, the next drag would end at 3 instead of 1.
  Action("CW");
  EXPECT_EQ(rotor->indicator, glm::vec3(0.0f));
  ExpectSameRotation(Turn(), glm::quat(1, 0, 0, 0));
  ExpectNear(RotorAt(), {0, 5, 0});
  EXPECT_EQ(rotor->ccw, "CW");

  Drag(kTenth);
  EXPECT_NEAR(rotor->indicator.x, 1.0f, 1e-5f);
  ExpectSameRotation(Turn(), Degrees(-45, {0, 0, 1}));
}

// The action clears the indicator but not the anchor taken when the finger went down. The next
// held frame works the indicator out again from that anchor, so it returns to 1, now with the new
// direction: 45 degrees become -45.
TEST_F(ControllerFollowFingerRotateTest, CWDuringADragResetsOnlyUntilTheNextHeldFrame) {
  Load();
  Down(300);
  MoveTo(300 + kTenth);
  ExpectSameRotation(Turn(), Degrees(45, {0, 0, 1}));
  Action("CW");
  ExpectSameRotation(Turn(), glm::quat(1, 0, 0, 0));
  Frames(1);  // held still: the drag's own anchor gives the indicator back
  EXPECT_NEAR(rotor->indicator.x, 1.0f, 1e-5f);
  ExpectSameRotation(Turn(), Degrees(-45, {0, 0, 1}));
}

// A reset goes back to the start of the current mode, here (5, 0, 0) for RotateX, and not to the
// mode the scene began with.
TEST_F(ControllerFollowFingerRotateTest, ResetTransformKeepsTheModeAndAnUnknownModeLeavesEverythingAlone) {
  Load();
  Action("RotateX");
  Drag(kTenth);
  Action("ResetTransform");
  EXPECT_EQ(rotor->nameType, "RotateX");
  ExpectSameRotation(Turn(), glm::quat(1, 0, 0, 0));
  ExpectNear(RotorAt(), {5, 0, 0});

  Drag(kTenth);
  const glm::quat turned = Turn();
  // Written straight to the field, since no action sets such a mode. With no mode matched, the
  // reset and the following drag both have to leave the centre as it was.
  rotor->nameType = "RotateW";
  Action("ResetTransform");
  Drag(kTenth);
  ExpectSameRotation(Turn(), turned, "neither reset nor turned");
}

TEST_F(ControllerFollowFingerRotateTest, ARadiusOfZeroPutsTheRotorOnTheOriginAndStillTurns) {
  Load();
  rotor->radius = 0.0f;
  // Loading has already placed the rotor at the old radius, so the mode is run again to place it
  // with the new one.
  Action("RotateZ");
  ExpectNear(RotorAt(), {0, 0, 0});
  Drag(kTenth);
  ExpectSameRotation(Turn(), Degrees(45, {0, 0, 1}));
  const glm::vec3 at = RotorAt();
  // With no distance from the origin there is no direction to take from the rotor's position. A
  // normalised zero vector would show up here as a value that is not finite, while the centre's
  // turn must not depend on it.
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
}

TEST_F(ControllerFollowFingerRotateTest, AScreenOfNoWidthTurnsNothingRatherThanInfinitely) {
  // Set before the scene loads and without the Load helper, which would put the width back to
  // 1080. The drag of 108 pixels would otherwise be divided by zero.
  Screen::width = 0;
  ASSERT_TRUE(engine->LoadSceneNow("controllers"));
  rotor = Engine::FindObjectOfType<ControllerFollowFingerRotate>();
  centre = Engine::Find("Center");
  Frames(1);
  Down(0);
  MoveTo(kTenth);
  Up();
  EXPECT_EQ(rotor->indicator, glm::vec3(0.0f));
  ExpectSameRotation(Turn(), glm::quat(1, 0, 0, 0));
}

TEST_F(ControllerFollowFingerRotateTest, WithoutACentreTheLoadSaysSoAndNothingMoves) {
  ASSERT_TRUE(engine->LoadSceneNow("unwired"));
  rotor = Engine::FindObjectOfType<ControllerFollowFingerRotate>();
  ASSERT_NE(rotor, nullptr);
  // Counts the exact message, so the missing centre must be reported once and not again for each
  // use. The full error list is printed if the count is off.
  int reported = 0;
  for (const std::string& e : Errors())
    reported += e == "content: [scenes/unwired.json] Rotor.ControllerFollowFingerRotate: center must be set";
  EXPECT_EQ(reported, 1) << ::testing::PrintToString(Errors());

  Frames(1);
  Drag(kTenth);
  // All the actions run without a centre, with a drag before and after them, so that neither path
  // can place the rotor, give it a parent or move the indicator.
  for (const char* a : {"RotateX", "RotateY", "RotateZ", "CW", "CCW", "ResetTransform"}) Action(a);
  Drag(kTenth);
  ExpectNear(RotorAt(), {3, -2, 1}, "left where it was authored");
  EXPECT_EQ(rotor->gameObject()->Parent(), nullptr);
  EXPECT_EQ(rotor->indicator, glm::vec3(0.0f));
}

}  // namespace
}  // namespace botyard::test
