// The robot: the caught reaction, destruction with its effects, the tower hit and the end of the level.
#include <gmock/gmock.h>

#include "grid/Levell.h"
#include "grid/R_Robot.h"
#include "grid/TowerController.h"
#include "movement/BadFollower.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Content.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

// Builds a level, a road, robots and towers by hand and follows a robot through the ways it leaves
// play: caught, hitting a tower, matched, reaching the end of its road, or the game ending. The
// results are read from the level's count tatahadBelen, its spawnedRobots list, and the effects
// left as root objects. The fixture puts the game in Play, because robots remove themselves once
// it is GameOver or Completed. Robots are listed in the level as they are made, but each test sets
// the count itself.
class R_RobotTest : public GameTest {
 protected:
  void SetUp() override {
    Load();
    Game()->gameState = GameState::Play;
    level = Engine::CreateObject("Level")->AddComponent<Levell>();
    SceneObject* p = Engine::CreateObject("Path");
    path = p->AddComponent<Path>();
    path->points = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    path->Rebuild();
  }
  Template T(const std::string& name) { return engine->GetContent().FindTemplate(name); }
  // A robot as the templates make it, listed in the level, standing at `at`.
  R_Robot* Robot(const std::string& name, glm::vec3 at = glm::vec3(0), SceneObject* parent = nullptr) {
    SceneObject* o = Engine::CreateObject(name, parent);
    // Kept inactive until the components and effect templates are in place, so the robot does not
    // go live half built.
    o->SetActive(false);
    o->tag = "robot";
    o->transform.SetPosition(at);
    o->AddComponent<CapsuleCollider>();
    o->AddComponent<Body>();
    o->AddComponent<BadFollower>();
    o->AddComponent<AnimationController>();
    auto* r = o->AddComponent<R_Robot>();
    r->remove = T("Puff");
    r->blast = T("Bang");
    r->increaseTextTemplate = T("PlusOne");
    o->SetActive(true);
    // Listing a robot does not raise tatahadBelen; a test that reads the count has to set it to
    // match.
    level->spawnedRobots.push_back(o);
    return r;
  }
  TowerController* Tower() {
    SceneObject* t = Engine::CreateObject("Tower", level->gameObject());
    // This tag, not the object's name, is what a robot's trigger reacts to.
    t->tag = "Shield";
    t->AddComponent<BoxCollider>()->isTrigger = true;
    auto* tower = t->AddComponent<TowerController>();
    tower->totalhealth = 10.0f;
    tower->healthbar = Engine::CreateObject("Bar");
    tower->healthUI = tower->healthbar->AddComponent<UiImage>();
    return tower;
  }
  // Looks at top-level objects alone, so an effect hung under another object would not be found.
  // The pointers are borrowed: the engine keeps ownership.
  std::vector<SceneObject*> Roots(const std::string& name) const {
    std::vector<SceneObject*> out;
    for (auto& root : engine->Roots())
      if (root->name == name) out.push_back(root.get());
    return out;
  }

  Levell* level = nullptr;
  Path* path = nullptr;
};

TEST_F(R_RobotTest, ACaughtRobotReactsExactlyOnceHoweverLongItHangs) {
  R_Robot* r = Robot("Caught", {3, 1, 2});
  // A second robot keeps the count above 0 after the catch. At 0 the level would be won, and the
  // caught robot would remove itself during the long wait.
  Robot("Other");
  level->tatahadBelen = 2;
  r->GetComponent<BadFollower>()->track = path;
  Frames(2);
  // Set to a value other than 0, so the 0 read later must come from the catch and not from the
  // default.
  r->GetComponent<AnimationController>()->SetInteger("state", 1);
  EXPECT_FALSE(r->isHooked);

  // What the hook does to a robot it catches.
  r->GetComponent<Collider>()->SetEnabled(false);
  r->GetComponent<BadFollower>()->track.Reset();
  r->Caught();
  // With its track taken away the robot stays where it is, so this is also where the puff must be.
  const glm::vec3 at = r->transform().Position();
  // A reaction repeated in each frame would show here as a count below 1 or as more than one puff.
  Frames(120);
  EXPECT_TRUE(r->isHooked);
  EXPECT_EQ(level->tatahadBelen, 1);
  EXPECT_EQ(level->spawnedRobots.size(), 1u);
  EXPECT_EQ(r->GetComponent<AnimationController>()->GetInteger("state"), 0);
  auto puffs = Roots("Puff");
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0]->transform.Position(), at);
}

TEST_F(R_RobotTest, ARobotReachingTheShieldCostsItHalfAPointAndIsGoneHalfASecondLater) {
  TowerController* tower = Tower();
  R_Robot* r = Robot("Runner", {4, 1, -2});
  Robot("Behind");
  level->tatahadBelen = 2;
  Frames(1);
  // The Ref turns null when the robot is destroyed, while the plain pointer r would dangle. After
  // the wait below, only the Ref may be asked.
  Ref<SceneObject> robot(r->gameObject());

  // Called directly, without physics. No frame runs before the checks that follow, so the damage,
  // the count and the effects must all happen inside this call.
  r->OnTriggerEnter(tower->GetComponent<Collider>());
  const double hit = Time::time;
  EXPECT_FLOAT_EQ(tower->health, 9.5f);
  EXPECT_FALSE(r->GetComponent<BadFollower>()->enabled());
  EXPECT_FALSE(r->GetComponent<Body>()->isKinematic);
  EXPECT_EQ(level->tatahadBelen, 1);
  for (const char* effect : {"Bang", "Puff"}) {
    auto found = Roots(effect);
    ASSERT_EQ(found.size(), 1u) << effect;
    EXPECT_EQ(found[0]->transform.Position(), glm::vec3(4, 1, -2)) << effect;
  }
  // The "+1" is for robots the player has dealt with: a robot that did damage raises none.
  EXPECT_TRUE(Roots("PlusOne").empty());

  // TimeWhen runs the game until the condition holds and returns that time. The tolerance is one
  // frame, since the end of the robot is seen only at a frame's step.
  double gone = TimeWhen([&] { return robot.IsNull(); });
  EXPECT_NEAR(gone - hit, 0.5, kFrame + 1e-6);
}

// Destroyed by a match (Ustga): the puff and the "+1" where it stood, the text in its template's own rotation.
TEST_F(R_RobotTest, AMatchedRobotPuffsAndRaisesItsPlusOneWhereItStood) {
  R_Robot* r = Robot("Matched", {2, 1, -6});
  level->tatahadBelen = 2;
  Frames(1);
  r->Ustga();
  for (const char* effect : {"Puff", "PlusOne"}) {
    auto found = Roots(effect);
    ASSERT_EQ(found.size(), 1u) << effect;
    EXPECT_EQ(found[0]->transform.Position(), glm::vec3(2, 1, -6)) << effect;
  }
  glm::vec3 euler = Roots("PlusOne")[0]->transform.EulerAngles();
  // A half turn may be reported as 180 or -180, hence the absolute value.
  EXPECT_NEAR(std::abs(euler.y), 180.0f, 1e-3f);
  EXPECT_TRUE(Roots("Bang").empty()) << "the blast is the tower's";
}

// Two towers under the level; the one at the end of the road has fallen. A robot walking that road breaks
// where the tower stood, as if it had hit it, and costs the level nothing; on a closed road (a loop, no end)
// it walks on. Before, it walked past the place, jumped back to the road's start and looped for ever, and the
// level never ended.
TEST_F(R_RobotTest, ARobotAtTheEndOfItsRoadWhoseTowerHasFallenBreaksThereAndTheLevelEnds) {
  struct Case {
    const char* name;
    bool closed;
    bool breaks;
  };
  // Both cases share the fixture's level. The closed road goes first and clears away its robot,
  // road and towers, so the open road finds only its own effects and towers.
  for (const Case& c : {Case{"closed road", true, false}, Case{"open road", false, true}}) {
    SCOPED_TRACE(c.name);
    Game()->gameState = GameState::Play;
    SceneObject* roadObject = Engine::CreateObject("Road");
    Path* road = roadObject->AddComponent<Path>();
    road->points = {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}};
    road->closed = c.closed;
    road->Rebuild();
    TowerController* standing = Tower();
    // Far from the road, so the walker cannot touch it and its health must still be 10 at the end.
    standing->transform().SetPosition({-30, 0, 0});
    TowerController* fallen = Tower();
    fallen->transform().SetPosition({10, 0, 0});
    Frames(1);  // the towers add their health
    // Damage equal to its full health fells the tower, which switches its object off.
    fallen->GetDamage(fallen->totalhealth);
    ASSERT_FALSE(fallen->gameObject()->activeSelf());
    // Read after the fall, so the later comparison shows what the robot costs and not what the
    // tower's fall did.
    const float health = level->levelHealth;

    R_Robot* r = Robot("Walker");
    // The walker is the last robot: breaking takes the count from 1 to 0, which wins the level.
    level->tatahadBelen = 1;
    BadFollower* follower = r->GetComponent<BadFollower>();
    follower->track = road;
    follower->speed = 5.0f;
    Ref<SceneObject> robot(r->gameObject());
    const double start = Time::time;
    float furthest = 0.0f;
    bool jumpedBack = false;
    // Waits at most 6 s, in which the robot covers 30 units at speed 5, three times the open road.
    // A negative result means the condition never held.
    const double broke = TimeWhen([&] {
      // Must come first: the lines below read the robot, which may already be destroyed.
      if (robot.IsNull()) return true;
      const float x = robot->transform.Position().x;
      // More than 1 unit behind the furthest point counts as a jump; a smaller step back is
      // ignored.
      jumpedBack = jumpedBack || x < furthest - 1.0f;
      furthest = std::max(furthest, x);
      // IsRemoved turns true at the break, half a second before the object goes, so r can still be
      // read in the checks after the wait.
      return r->IsRemoved();
    }, 6.0);
    if (!c.breaks) {
      EXPECT_LT(broke, 0.0) << "a loop has no end to break at";
      EXPECT_TRUE(jumpedBack) << "the loop goes round";
      EXPECT_FALSE(robot.IsNull());
      EXPECT_EQ(level->tatahadBelen, 1);
      Engine::Destroy(robot.Get());
      level->spawnedRobots.clear();
      for (auto* o : {roadObject, standing->gameObject(), fallen->gameObject()}) Engine::Destroy(o);
      Frames(1);
      continue;
    }
    ASSERT_GT(broke, 0.0) << "the robot never broke";
    EXPECT_FALSE(jumpedBack);
    EXPECT_NEAR(broke - start, 2.0, 2 * kFrame) << "10 units at 5 a second";
    auto bangs = Roots("Bang");
    ASSERT_EQ(bangs.size(), 1u);
    EXPECT_LT(glm::distance(bangs[0]->transform.Position(), glm::vec3(10, 0, 0)), 1e-3f);
    EXPECT_LT(glm::distance(r->transform().Position(), glm::vec3(10, 0, 0)), 1e-3f);
    EXPECT_FALSE(follower->enabled());
    EXPECT_EQ(level->tatahadBelen, 0);
    EXPECT_TRUE(level->spawnedRobots.empty());
    EXPECT_FLOAT_EQ(level->levelHealth, health) << "a fallen tower has nothing left to lose";
    EXPECT_FLOAT_EQ(standing->health, 10.0f);
    EXPECT_EQ(Game()->gameState, GameState::Play);
    const double gone = TimeWhen([&] { return robot.IsNull(); });
    EXPECT_NEAR(gone - broke, 0.5, kFrame + 1e-6);
    EXPECT_EQ(Roots("Bang").size(), 1u) << "it breaks once, not again every frame until it is gone";
    EXPECT_EQ(Roots("Puff").size(), 1u);
    EXPECT_GT(TimeWhen([&] { return Game()->gameState == GameState::Completed; }), 0.0)
        << "the last robot dealt with, the level is won";
  }
}

TEST_F(R_RobotTest, AnythingNotTaggedShieldLeavesTheRobotAlone) {
  R_Robot* r = Robot("Walker");
  level->tatahadBelen = 1;
  Frames(1);
  SceneObject* other = Engine::CreateObject("Hook");
  other->tag = "robot";
  Collider* c = other->AddComponent<SphereCollider>();
  r->OnTriggerEnter(c);
  // Twice the half second after which a robot that broke would be gone.
  RunUntil(Time::time + 1.0);
  EXPECT_TRUE(r->GetComponent<BadFollower>()->enabled());
  EXPECT_EQ(level->tatahadBelen, 1);
  EXPECT_TRUE(Roots("Puff").empty());
  EXPECT_FALSE(r->gameObject()->IsDestroyed());
}

TEST_F(R_RobotTest, EveryRobotRemovesItselfInTheFirstFrameOfALostOrWonLevel) {
  for (GameState end : {GameState::GameOver, GameState::Completed}) {
    SCOPED_TRACE(EnumName(end));
    // The pass before left the game ended, and robots made in that state would remove themselves
    // at once.
    Game()->gameState = GameState::Play;
    SceneObject* tile = Engine::CreateObject("Tile");
    Ref<SceneObject> walking(Robot("Walking")->gameObject());
    // Hung under a tile, to show that a robot with a parent goes too and leaves the parent
    // standing.
    Ref<SceneObject> parked(Robot("Parked", {}, tile)->gameObject());
    // Both must outlive these frames of play, so that their removal below is due to the change of
    // state.
    Frames(2);
    ASSERT_FALSE(walking.IsNull());
    Game()->gameState = end;
    Frames(1);
    EXPECT_TRUE(walking.IsNull());
    EXPECT_TRUE(parked.IsNull());
    EXPECT_FALSE(tile->IsDestroyed());
  }
}

}  // namespace
}  // namespace botyard::test
