#include "grid/H_hook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "grid/R_Robot.h"
#include "movement/BadFollower.h"
#include "movement/ControllerFollowFinger.h"
#include "platform/physics/Collider.h"
#include "tests/headless/CoreLoopFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

class H_hookTest : public CoreLoopTest {
 protected:
  void SetUp() override {
    Load("hook");
    Play();
    hook = H_hook::instance.Get();
    ASSERT_NE(hook, nullptr);
    rig = Engine::FindObjectOfType<ControllerFollowFinger>();
  }
  glm::vec3 HookAt() const { return hook->transform().Position(); }
  float ToRest() const { return glm::distance(HookAt(), hook->gol->transform.Position()); }
  // A robot standing in the hook's way, off any path.
  SceneObject* Robot(char colour, float z) { return MakeRobot(colour, {0.0f, -0.1f, z}); }
  void Touch(SceneObject* robot) { hook->OnTriggerEnter(robot->GetComponent<Collider>()); }
  bool Caught(SceneObject* robot) const {
    return std::find(hook->hookableObjects.begin(), hook->hookableObjects.end(), Ref<SceneObject>(robot)) !=
           hook->hookableObjects.end();
  }

  H_hook* hook = nullptr;
  ControllerFollowFinger* rig = nullptr;
};

TEST_F(H_hookTest, AnEmptyThrowGoesToTheTargetAndIsHandedOverExactlyAtTheRestPoint) {
  rig->running = true;
  hook->Shidelt();
  float longest = 0.0f;
  bool sawPulling = false, animOut = false;
  int frames = 0;
  while ((hook->isthrow || hook->pulling) && frames++ < 600) {
    engine->Tick(kTick);
    longest = std::max(longest, hook->rope->RestLength());
    sawPulling = sawPulling || hook->pulling;
    animOut = animOut || hook->damarAnim->enabled();
  }
  ASSERT_LT(frames, 600);
  EXPECT_TRUE(sawPulling);
  EXPECT_TRUE(animOut);
  EXPECT_FALSE(hook->damarAnim->enabled());
  EXPECT_FLOAT_EQ(ToRest(), 0.0f);
  EXPECT_FALSE(rig->running);
  // The rope grows only in frames that begin below 15, so it may pass 15 by at most one step.
  EXPECT_GE(longest, H_hook::kMaxRopeLength);
  EXPECT_LE(longest, H_hook::kMaxRopeLength + hook->olsNemehHurd * kTick + 1e-4f);
  EXPECT_GE(hook->rope->RestLength(), H_hook::kMinRopeLength - hook->olsHasahHurd * kTick - 1e-4f);
  EXPECT_LE(hook->rope->RestLength(), H_hook::kMinRopeLength + 1e-4f);
}

TEST_F(H_hookTest, AnEmptyThrowOfATurnedRigIsHandedOverToo) {
  // A pose the rig took in play, where the world position read back after landing on the rest point came
  // out 2.4e-7 away from it.
  Engine::Find("HolderPlayer")->transform.localPosition = {0, -3, -4};
  rig->transform().localRotation = glm::quat(0.9816936f, 0, 0.1904672f, 0);
  rig->transform().localPosition = {2.727061f, 0, 0};
  hook->Shidelt();
  RunFor(4.0);
  EXPECT_FALSE(hook->isthrow || hook->pulling);
  EXPECT_LT(ToRest(), 1e-3f);
}

TEST_F(H_hookTest, GuidePointsAndTautPiecesStayLitOnlyAheadOfTheHook) {
  hook->Shidelt();
  RunFor(0.45);  // past z = 3, short of z = 6
  ASSERT_GT(HookAt().z, 3.0f);
  ASSERT_LT(HookAt().z, 6.0f);
  EXPECT_FALSE(hook->points[0]->activeSelf());
  EXPECT_FALSE(hook->tightenRopes[0]->activeSelf());
  EXPECT_TRUE(hook->points[1]->activeSelf());
  EXPECT_TRUE(hook->tightenRopes[2]->activeSelf());
  // A guide point at exactly the hook's depth still counts as ahead of it.
  SceneObject* level = hook->points[1].Get();
  level->transform.SetPosition({level->transform.Position().x, level->transform.Position().y, HookAt().z});
  hook->isthrow = false;  // hold the hook where it is for one more look
  hook->pulling = false;
  rig->running = true;
  Frames(1);
  EXPECT_EQ(level->transform.Position().z, HookAt().z);
  EXPECT_TRUE(level->activeSelf());
}

TEST_F(H_hookTest, CatchesThreeOfAColourHangingThemBehindTheTipAndTurnsBackOnTheThird) {
  hook->Shidelt();
  RunFor(0.3);
  SceneObject* a = Robot('Y', 4);
  SceneObject* b = Robot('Y', 5);
  SceneObject* c = Robot('Y', 6);
  const float y0 = a->transform.Position().y;

  Touch(a);
  EXPECT_TRUE(Caught(a));
  EXPECT_FALSE(hook->pulling) << "the hook flies on";
  Touch(b);
  EXPECT_FALSE(hook->pulling);
  Touch(c);
  EXPECT_TRUE(hook->pulling) << "the third robot turns it back";

  const float tipZ = hook->sumniUrdtal->transform.Position().z;
  const float hookX = HookAt().x;
  struct Expect {
    SceneObject* robot;
    float behind;
    int placements;
  };
  for (const Expect& e : {Expect{a, 4, 3}, Expect{b, 2, 2}, Expect{c, 0, 1}}) {
    const glm::vec3 at = e.robot->transform.Position();
    EXPECT_NEAR(at.z, tipZ - e.behind, 1e-4f);
    EXPECT_NEAR(at.x, hookX, 1e-4f);
    EXPECT_NEAR(at.y, y0 + 0.2f * float(e.placements), 1e-4f) << "lifted by each placement";
    EXPECT_EQ(e.robot->Parent(), hook->sumniUrdtal.Get());
    EXPECT_FALSE(e.robot->GetComponent<Collider>()->enabled());
    EXPECT_FALSE(e.robot->GetComponent<BadFollower>()->track);
  }
  SceneObject* d = Robot('Y', 7);
  Touch(d);
  EXPECT_FALSE(Caught(d)) << "never more than three";
  EXPECT_EQ(hook->hookableObjects.size(), 3u);
}

TEST_F(H_hookTest, ARobotOfAnotherColourTurnsTheHookBackWithoutBeingCaught) {
  hook->Shidelt();
  RunFor(0.3);
  SceneObject* yellow = Robot('Y', 4);
  SceneObject* blue = Robot('B', 5);
  Touch(yellow);
  Touch(blue);
  EXPECT_FALSE(Caught(blue));
  EXPECT_TRUE(blue->GetComponent<Collider>()->enabled());
  EXPECT_TRUE(hook->pulling);
  EXPECT_EQ(hook->hookableObjects.size(), 1u);
}

struct RefusalCase {
  const char* name;
  const char* grid;  // six tiles
  int onHook;        // robots caught before the touch
  bool caught;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name << ": " << c.grid; }

class HookRefusal : public H_hookTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HookRefusal, PassesARobotByWhenTheFreeTilesAreAsManyAsTheRobotsOnTheHook) {
  const RefusalCase& c = GetParam();
  Fill(c.grid);
  hook->Shidelt();
  RunFor(0.1);
  for (int i = 0; i < c.onHook; ++i) Touch(Robot('R', 3.0f + float(i)));
  const bool pullingBefore = hook->pulling;
  SceneObject* next = Robot('R', 9);
  Touch(next);
  EXPECT_EQ(Caught(next), c.caught);
  if (!c.caught) { EXPECT_EQ(hook->pulling, pullingBefore) << "a refused robot does not turn the hook back"; }
}

INSTANTIATE_TEST_SUITE_P(FreeTiles, HookRefusal,
                         ::testing::Values(RefusalCase{"the first is always caught", "YBGYBG", 0, true},
                                           RefusalCase{"one free one on the hook refused", "YBGYB.", 1, false},
                                           RefusalCase{"two free one on the hook caught", "YBGY..", 1, true},
                                           RefusalCase{"two free two on the hook refused", "YBGY..", 2, false},
                                           RefusalCase{"three free two on the hook caught", "YBG...", 2, true}),
                         ByCaseName());

TEST_F(H_hookTest, OnlyObjectsTaggedRobotAreConsidered) {
  SceneObject* crate = Robot('Y', 4);
  crate->tag = "Untagged";
  Touch(crate);
  EXPECT_TRUE(hook->hookableObjects.empty());
}

TEST_F(H_hookTest, WithThreeRobotsTheHandOverHappensThreeUnitsShortOfTheRestPoint) {
  hook->Shidelt();
  RunFor(0.5);
  for (float z : {5.0f, 6.0f, 7.0f}) Touch(Robot('G', z));
  ASSERT_TRUE(hook->pulling);
  // The hook moves while it is farther than 3 units and hands over in the first frame that begins closer.
  while (hook->pulling) engine->Tick(kTick);
  EXPECT_LE(ToRest(), 3.0f);
  EXPECT_GT(ToRest(), 3.0f - hook->moveSpeed * kTick - 1e-4f);
  // The factory took all three and matched them; each tile then takes its robot off the hook.
  EXPECT_EQ(Row(), "GGG...");
  Frames(1);
  EXPECT_TRUE(hook->hookableObjects.empty());
}

TEST_F(H_hookTest, TheTriggerCatchesARobotOnTheWayAndStopsTheRobotsAheadOfIt) {
  SceneObject* ahead = Robot('B', 30);
  ahead->GetComponent<BadFollower>()->speed = 2.0f;
  SceneObject* robot = Robot('B', 4);
  robot->GetComponent<BadFollower>()->urdTaliih = {ahead};
  hook->Shidelt();
  RunFor(1.0);
  EXPECT_TRUE(Caught(robot));
  EXPECT_EQ(ahead->GetComponent<BadFollower>()->speed, 0.0f);
  RunFor(3.0);
  EXPECT_FALSE(hook->isthrow || hook->pulling);
  EXPECT_EQ(Row(), "B.....");
  EXPECT_EQ(Tile(0)->myRobot.Get(), robot);
}

TEST_F(H_hookTest, OutsidePlayTheHookStaysWhereItIsAndResumesLater) {
  hook->Shidelt();
  RunFor(0.3);
  Game()->gameState = GameState::Pause;
  const glm::vec3 stopped = HookAt();
  RunFor(0.5);
  EXPECT_EQ(HookAt(), stopped);
  Play();
  Frames(1);
  EXPECT_GT(HookAt().z, stopped.z);
}

// A robot on its way out (it hit the tower) is never taken, and a hanging robot that is destroyed stops
// counting: the hook then takes as many as before and hands over at its rest point.
TEST_F(H_hookTest, RobotsOnTheirWayOutAreNeitherTakenNorCounted) {
  hook->Shidelt();
  RunFor(0.3);
  SceneObject* leaving = Robot('Y', 4);
  leaving->GetComponent<R_Robot>()->Ustga();
  Touch(leaving);
  EXPECT_FALSE(Caught(leaving));

  SceneObject* a = Robot('B', 5);
  Touch(a);
  ASSERT_TRUE(Caught(a));
  Engine::Destroy(a);
  Frames(1);
  SceneObject* b = Robot('R', 6);
  Touch(b);
  EXPECT_TRUE(Caught(b)) << "the gone robot set no colour";
  EXPECT_EQ(hook->hookableObjects.size(), 1u);
}

}  // namespace
}  // namespace botyard::test
