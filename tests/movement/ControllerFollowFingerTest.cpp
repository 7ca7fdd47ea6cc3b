/*
 * Plays finger events into the hook scene, one frame for each, and reads how the indicator, the
 * rig and the hook answer. A held finger moves the indicator by its travel since an anchor, within
 * a limit. The rig then closes part of the gap to the indicator in each held frame and turns
 * towards it, and lifting the finger throws the hook. This needs the game in play, with the rig
 * neither running nor stopped. The last tests build the holder and the indicator from bare
 * objects.
 */
#include "movement/ControllerFollowFinger.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "grid/H_hook.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/headless/CoreLoopFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

constexpr float kWidth = 1080.0f;

class ControllerFollowFingerTest : public CoreLoopTest {
 protected:
  // The screen size is set before the scene loads, as the controller measures finger travel
  // against it. A failed assertion here keeps the test body from running, so the tests use these
  // pointers without checking them again.
  void SetUp() override {
    Screen::width = int(kWidth);
    Screen::height = 1920;
    Load("hook");
    Play();
    rig = Engine::FindObjectOfType<ControllerFollowFinger>();
    ASSERT_NE(rig, nullptr);
    indicator = rig->indicatorChild.Get();
    ASSERT_NE(indicator, nullptr);
    hook = H_hook::instance.Get();
  }
  float IndicatorX() const { return indicator->transform.localPosition.x; }
  glm::vec3 RigAt() const { return rig->transform().localPosition; }
  // Each event gets a frame of its own. Queued together, press, move and lift would not give the
  // held frames in which the rig moves.
  void Down(float x, float y = 900) {
    Input::QueuePointerDown({x, y});
    Frames(1);
  }
  void MoveTo(float x, float y = 900) {
    Input::QueuePointerMove({x, y});
    Frames(1);
  }
  void Up() {
    Input::QueuePointerUp();
    Frames(1);
  }

  ControllerFollowFinger* rig = nullptr;
  SceneObject* indicator = nullptr;
  H_hook* hook = nullptr;
};

TEST_F(ControllerFollowFingerTest, ATapThrowsTheHook) {
  Down(540);
  // The press alone throws nothing; the throw belongs to the lift, even when the finger has not
  // travelled.
  EXPECT_FALSE(hook->isthrow);
  Up();
  EXPECT_TRUE(hook->isthrow);
}

// Each case departs from ordinary play in one condition only, so a failure points at the check
// that let the finger through.
struct Blocked {
  const char* why;
  GameState state;
  bool running;
  bool stopDude;
};
void PrintTo(const Blocked& c, std::ostream* os) { *os << c.why; }

class ControllerBlocked : public ControllerFollowFingerTest, public ::testing::WithParamInterface<Blocked> {};

TEST_P(ControllerBlocked, IgnoresTheFingerAndThrowsNothing) {
  const Blocked& b = GetParam();
  Game()->gameState = b.state;
  rig->running = b.running;
  rig->stop_dude = b.stopDude;
  const glm::vec3 rigBefore = RigAt();
  Down(200);
  MoveTo(900);
  Up();
  EXPECT_FALSE(hook->isthrow) << b.why;
  // Compared exactly and not within a tolerance, since a blocked controller must not move anything
  // even slightly.
  EXPECT_EQ(RigAt(), rigBefore) << b.why;
  EXPECT_EQ(IndicatorX(), 0.0f) << b.why;
}

INSTANTIATE_TEST_SUITE_P(Conditions, ControllerBlocked,
                         ::testing::Values(Blocked{"before play", GameState::Start, false, false},
                                           Blocked{"after a loss", GameState::GameOver, false, false},
                                           Blocked{"while running", GameState::Play, true, false},
                                           Blocked{"while stopped", GameState::Play, false, true}),
                         ByCaseName(&Blocked::why));

TEST_F(ControllerFollowFingerTest, ADragAcrossTheWholeScreenMovesTheIndicatorByTheStepUnit) {
  // Wide enough that the limit plays no part and the full travel reaches the indicator.
  rig->moveRange = {100, 100};
  Down(0);
  for (int i = 1; i <= 10; ++i) MoveTo(kWidth * float(i) / 10.0f);
  EXPECT_NEAR(IndicatorX(), rig->moveStepUnit.x, 1e-4f);
  EXPECT_EQ(indicator->transform.localPosition.z, 2.0f) << "only x follows the finger";
}

// The full width asks for 10, and the limit cuts that to 3. After the new anchor at the right
// edge, 108 pixels back take off 1 and give 2. With the old anchor the finger would still ask for
// 9, and the indicator would stay stuck at 3.
TEST_F(ControllerFollowFingerTest, AtTheLimitTheAnchorIsRetakenSoAReversedDragMovesBackAtOnce) {
  rig->moveRange = {3, 3};
  Down(0, 960);
  MoveTo(kWidth, 960);
  EXPECT_FLOAT_EQ(IndicatorX(), 3.0f);
  EXPECT_TRUE(rig->isReset);
  // Longer than the 0.2 seconds between anchors, so the new one is in place before the finger
  // turns back.
  RunFor(0.25);  // held still at the right edge: re-anchored there
  MoveTo(kWidth - kWidth / 10.0f, 960);
  EXPECT_NEAR(IndicatorX(), 2.0f, 1e-4f);
}

// The indicator rests at z 2 while the vertical range is 0, so it counts as past the limit in
// every held frame. The request for an anchor therefore keeps coming back, and the timer alone
// decides how often it is met.
TEST_F(ControllerFollowFingerTest, WithNoVerticalRoomEveryHeldFrameAsksForANewAnchor) {
  rig->moveRange = {3, 0};
  Down(540);
  int anchors = 0;
  float lastTimer = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {  // half a second, held still
    Frames(1);
    EXPECT_TRUE(rig->isReset || rig->resetTimer == 0.0f);
    // The timer only grows between anchors, so a fall marks one. Half a second holds two of them,
    // near 0.2 and 0.4 seconds.
    if (rig->resetTimer < lastTimer) ++anchors;
    lastTimer = rig->resetTimer;
  }
  EXPECT_EQ(anchors, 2) << "re-anchored every 0.2 s";
}

TEST_F(ControllerFollowFingerTest, TheRigCoversOneSixthOfTheGapPerHeldFrameAndTurnsTowardsTheIndicator) {
  // The gap is set by hand and the finger then held still, so the rig's steps are the only
  // movement: 3 / 6 = 0.5 first, then 2.5 / 6 more, about 0.917 in all.
  indicator->transform.localPosition.x = 3.0f;
  const glm::quat before = rig->transform().localRotation;
  Down(540);
  EXPECT_NEAR(RigAt().x, 3.0f / 6.0f, 1e-5f);
  // The direction uses the gap before the rig's step, with 3 on x. Taken after the step it would
  // be 2.5, and the expected turn would differ.
  const glm::quat facing = Transform::LookRotation(glm::vec3(3, 0, 2), glm::vec3(0, 1, 0));
  const glm::quat expected = glm::slerp(before, facing, rig->rotateSpeed);
  EXPECT_NEAR(glm::dot(rig->transform().localRotation, expected), 1.0f, 1e-5f);
  MoveTo(540);
  EXPECT_NEAR(RigAt().x, 0.5f + 2.5f / 6.0f, 1e-5f);
  Up();
  const glm::vec3 released = RigAt();
  Frames(5);
  EXPECT_EQ(RigAt(), released) << "the rig stops when the finger is lifted";
}

// The rig is turned by hand and no finger is down, so the rotation is put back in an ordinary
// frame and not only during a drag.
TEST_F(ControllerFollowFingerTest, WithoutFollowRotateTheRigIsHeldUnturned) {
  rig->FollowRotate = false;
  rig->transform().SetEulerAngles({0, 30, 0});
  Frames(1);
  EXPECT_NEAR(glm::length(rig->transform().EulerAngles()), 0.0f, 1e-4f);
}

TEST_F(ControllerFollowFingerTest, AVerticalRigWithoutUnStopIgnoresTheFingersTravel) {
  rig->movementType = ControllerDirection::Vertical;
  // A vertical range of 50 leaves ample room, so it is not the limit that keeps the indicator at z
  // 2.
  rig->moveRange = {3, 50};
  Down(540, 500);
  MoveTo(900, 1500);
  RunFor(0.5);
  EXPECT_EQ(RigAt().x, 0.0f);
  EXPECT_EQ(indicator->transform.localPosition.z, 2.0f);
}

TEST_F(ControllerFollowFingerTest, ARoundLimitPullsTheIndicatorOntoTheSphere) {
  rig->rangeType = ControllerFollowFinger::RangeType::ROUND;
  rig->moveRange = {3, 0};
  Down(0, 900);
  MoveTo(kWidth, 900);
  // The point tested is (10, y, 2): the indicator's z takes part in the distance.
  const glm::vec3 p(10.0f, 0.0f, 2.0f);
  // The point is pulled back along its own direction to a distance of 3. Its length is about 10.2,
  // so x becomes 3 × 10 / 10.2, about 2.94, where a limit on x alone would give 3.
  EXPECT_NEAR(IndicatorX(), 3.0f * p.x / glm::length(p), 1e-4f);
  EXPECT_TRUE(rig->isReset);
  EXPECT_FALSE(rig->unStop);
}

TEST_F(ControllerFollowFingerTest, SetUpPutsTheRigAndARedIndicatorUnderOneHolder) {
  // A bare rig under a turned stage, with no holder and an indicator left over that still has a collider.
  SceneObject* stage = Engine::CreateObject("Stage");
  // Turned so that the zero angles expected of the holder and the rig have to come from the call
  // and not from the stage.
  stage->transform.SetEulerAngles({0, 45, 0});
  SceneObject* bare = Engine::CreateObject("BareRig", stage);
  bare->transform.localPosition = {1, 0, 2};
  ControllerFollowFinger* c = bare->AddComponent<ControllerFollowFinger>();
  // The scene's own holder and indicator give up their names, so a search by name cannot find them
  // in place of the leftover made below.
  Engine::Find("HolderPlayer")->name = "OldHolder";
  Engine::Find("Indicator")->name = "OldIndicator";
  SceneObject* leftover = Engine::CreateObject("Indicator");
  SphereCollider* collider = leftover->AddComponent<SphereCollider>();

  EXPECT_TRUE(c->CreateHolder(true, "Holder"));
  SceneObject* holder = c->parentChild.Get();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->name, "HolderPlayer");
  EXPECT_EQ(holder->Parent(), stage);
  EXPECT_EQ(bare->Parent(), holder);
  EXPECT_NEAR(glm::length(holder->transform.EulerAngles()), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(bare->transform.EulerAngles()), 0.0f, 1e-3f);

  EXPECT_EQ(c->indicatorChild.Get(), leftover);
  EXPECT_EQ(leftover->Parent(), holder);
  EXPECT_EQ(leftover->transform.localScale, glm::vec3(0.4f));
  // The rig and the indicator share one parent by now, so their local positions can be compared
  // directly: the indicator stands 2 ahead of the rig.
  EXPECT_NEAR(glm::distance(leftover->transform.localPosition, bare->transform.localPosition + glm::vec3(0, 0, 2)),
              0.0f, 1e-4f);
  MeshRenderer* renderer = leftover->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->material().color, glm::vec4(1, 0, 0, 1));
  // The collider goes in two steps: it is switched off within the call, and the component itself
  // is gone a frame later. Until then it must not touch anything.
  EXPECT_FALSE(collider->enabled()) << "touches nothing from the call on";
  Frames(1);
  EXPECT_EQ(leftover->GetComponent<SphereCollider>(), nullptr);

  // Done once: a second call changes nothing.
  EXPECT_FALSE(c->CreateHolder(false, "Holder"));
  EXPECT_EQ(c->parentChild.Get(), holder);
}

TEST_F(ControllerFollowFingerTest, CreateIndicatorMakesARedSphereWhenThereIsNone) {
  // With the name gone there is nothing to reuse, so the controller has to make a sphere of its
  // own under the existing holder.
  Engine::Find("Indicator")->name = "OldIndicator";
  rig->CreateIndicator();
  SceneObject* made = rig->indicatorChild.Get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, "Indicator");
  EXPECT_EQ(made->Parent(), Engine::Find("HolderPlayer"));
  ASSERT_NE(made->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_EQ(made->GetComponent<MeshRenderer>()->mesh, Primitive::Sphere);
  EXPECT_EQ(made->GetComponent<MeshRenderer>()->material().color, glm::vec4(1, 0, 0, 1));
  // Checked without running a frame: the new sphere has no collider from the start, unlike the
  // leftover above, whose collider went a frame later.
  EXPECT_EQ(made->GetComponent<Collider>(), nullptr);
}

}  // namespace
}  // namespace botyard::test
