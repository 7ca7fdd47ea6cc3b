// The path follower: walking and facing along the path, the eased start, and the robots ahead of a catch.
#include <gmock/gmock.h>

#include <functional>

#include "movement/BadFollower.h"
#include "platform/animation/AnimationController.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

// Holds the scene the follower tests share: a closed path through the four corners of a square
// with sides of 20, and a maker of robots for it. Load comes first, since path and robots are
// objects of the running engine. The engine owns whatever Robot and AddComponent hand back, so the
// fixture keeps plain pointers and frees nothing.
class BadFollowerTest : public GameTest {
 protected:
  void SetUp() override {
    Load();
    SceneObject* p = Engine::CreateObject("Path");
    path = p->AddComponent<Path>();
    path->points = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}, {20, 0, 0}};
    path->closed = true;
    // Comes after both the points and the closed flag are set, so that the lengths and positions
    // the tests ask for belong to the finished loop.
    path->Rebuild();
  }
  // The animation state starts at 0 explicitly, so a later 1 can only come from the follower. With
  // onPath false the track stays unset, which is the case of a robot without a road.
  BadFollower* Robot(const std::string& name, float speed, bool onPath = true) {
    SceneObject* o = Engine::CreateObject(name);
    o->AddComponent<AnimationController>()->SetInteger("state", 0);
    auto* f = o->AddComponent<BadFollower>();
    f->speed = speed;
    if (onPath) f->track = path;
    return f;
  }
  static int State(BadFollower* f) { return f->GetComponent<AnimationController>()->GetInteger("state"); }
  void Play() { Game()->gameState = GameState::Play; }

  Path* path = nullptr;
};

// One second at speed 3 gives a distance of 3 while the game is still in its start state, yet
// neither the fast flag nor the animation state changes. Both flip on the first frame of play, and
// the speed stays as it was set.
TEST_F(BadFollowerTest, BeforePlayARobotWalksAtItsAuthoredSpeedAndWaitsToLaunch) {
  BadFollower* f = Robot("R", 3.0f);
  RunUntil(1.0);
  EXPECT_NEAR(f->distanceTravelled, 3.0f, 1e-3f);  // from its first frame on
  EXPECT_FALSE(f->fast);
  EXPECT_EQ(State(f), 0);
  Play();
  Frames(1);
  EXPECT_TRUE(f->fast);
  EXPECT_EQ(State(f), 1);
  EXPECT_EQ(f->speed, 3.0f);
}

// The expected point and direction are looked up from the follower's own distance, so the test
// holds whatever the exact travel per frame. A dot product above 0.9999 allows less than one
// degree between the robot's forward and the path.
TEST_F(BadFollowerTest, ARobotStandsOnThePathAtItsDistanceAndFacesAlongIt) {
  BadFollower* f = Robot("R", 5.0f);
  for (int i = 0; i < 200; ++i) {
    engine->Tick(kFrame);
    glm::vec3 at = path->PointAtDistance(f->distanceTravelled, EndMode::Loop);
    ASSERT_LT(glm::distance(f->transform().Position(), at), 1e-4f) << i;
    glm::vec3 along = path->RotationAtDistance(f->distanceTravelled, EndMode::Loop) * glm::vec3(0, 0, 1);
    ASSERT_GT(glm::dot(f->transform().Forward(), along), 0.9999f) << i;
  }
}

TEST_F(BadFollowerTest, ADistanceBeyondThePathsLengthWrapsToItsStart) {
  // A speed of zero keeps the frame from adding distance of its own, so the robot must stand
  // exactly where a distance of 2.5 would put it.
  BadFollower* f = Robot("R", 0.0f);
  f->distanceTravelled = path->Length() + 2.5f;
  Frames(1);
  EXPECT_LT(glm::distance(f->transform().Position(), path->PointAtDistance(2.5f, EndMode::Loop)), 1e-4f);
}

// A walking robot's body is out of the simulation; it comes back in when the robot stops walking.
TEST_F(BadFollowerTest, AWalkingRobotsBodyIsOutOfTheSimulationUntilItStopsWalking) {
  const std::function<void(BadFollower&)> stops[] = {
      [](BadFollower& f) { f.track.Reset(); },  // caught: the hook takes its road away
      [](BadFollower& f) { f.SetEnabled(false); },
  };
  for (const auto& stop : stops) {
    BadFollower* f = Robot("R", 2.0f);
    Body* body = f->gameObject()->AddComponent<Body>();
    f->gameObject()->AddComponent<CapsuleCollider>();
    f->SetEnabled(false);
    f->SetEnabled(true);  // as a clone's: the follower on before the body is put together
    Frames(2);
    EXPECT_FALSE(body->MeetsSimulated());
    stop(*f);
    Frames(1);
    EXPECT_TRUE(body->MeetsSimulated());
    // The robot of this round goes before the next is made, so each way of stopping is tried on a
    // fresh follower and body.
    Engine::Destroy(f->gameObject());
    Frames(1);
  }
}

// The speed of 4 has nothing to act on: not even the distance counter may grow, or the robot would
// jump ahead once it was given a path.
TEST_F(BadFollowerTest, WithoutAPathNothingMoves) {
  BadFollower* f = Robot("R", 4.0f, false);
  f->transform().SetPosition({1, 2, 3});
  RunUntil(1.0);
  EXPECT_EQ(f->transform().Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(f->distanceTravelled, 0.0f);
}

TEST_F(BadFollowerTest, TheFirstThreeOfAWaveEaseDownToOneAndWalkWhenTheEaseEnds) {
  for (float start : {12.0f, 8.0f, 4.0f}) {
    SCOPED_TRACE(start);
    // The round before left the game in play, so the state goes back first. The ease flag then
    // stands before play begins.
    Game()->gameState = GameState::Start;
    BadFollower* f = Robot("R", start);
    f->ehnii5speed = true;
    Frames(1);
    Play();
    Frames(1);
    const double began = Time::time;
    // Stops one frame short of the full time, because the next pass may already end the ease and
    // switch the animation. The tiny extra margin absorbs rounding in the summed frame times.
    while (Time::time - began < 2.5 - kFrame - 1e-6) {
      double elapsed = Time::time - began;
      ASSERT_NEAR(f->speed, start + (1.0f - start) * float(elapsed / 2.5), 1e-3f) << elapsed;
      ASSERT_EQ(State(f), 0) << elapsed;
      Frames(1);
    }
    double walking = TimeWhen([&] { return State(f) == 1; });
    EXPECT_NEAR(walking - began, 2.5, kFrame + 1e-6);
    EXPECT_EQ(f->speed, 1.0f);
    Engine::Destroy(f->gameObject());
    Frames(1);
  }
}

// No frame runs between starting the routine and the checks, so the target must be reached in the
// routine's first pass. A plain division of elapsed time by a duration of zero would not give a
// usable share.
TEST_F(BadFollowerTest, ANonPositiveEaseTimeReachesTheTargetOnTheFirstPass) {
  Play();
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    BadFollower* f = Robot("R", 12.0f);
    f->speedChangeDuration = duration;
    f->StartRoutine(f->SmoothSpeedChange(1.0f));
    EXPECT_EQ(f->speed, 1.0f);
    EXPECT_EQ(State(f), 1);
  }
}

TEST_F(BadFollowerTest, CatchingTheFirstOfAWaveStopsNobodyAndSwitchesItOffAtOnce) {
  Play();
  BadFollower* first = Robot("First", 2.0f);
  BadFollower* second = Robot("Second", 2.0f);
  // The list names the robots ahead of its owner. The first robot's own list is empty, so its
  // catch has nobody to hold, needs no delayed release, and leaves the robot behind at its speed.
  second->urdTaliih = {first->gameObject()};
  Frames(2);
  first->IDiedUrdahHulee();
  EXPECT_FALSE(first->enabled());
  EXPECT_FALSE(first->IsInvoking(&BadFollower::BackToOrigSpeed));
  EXPECT_EQ(second->speed, 2.0f);
}

// Builds a wave of five in which each robot lists all those made before it, then removes the
// second one. The last robot's list therefore still names a destroyed object when it is caught,
// and the catch has to cope with that.
class CatchTest : public BadFollowerTest {
 protected:
  void SetUp() override {
    BadFollowerTest::SetUp();
    Play();
    for (int i = 0; i < 5; ++i) {
      BadFollower* f = Robot("R" + std::to_string(i), 3.0f);
      // Runs before the new robot joins the wave, so no robot lists itself: the fourth gets the
      // first three.
      for (BadFollower* ahead : wave) f->urdTaliih.push_back(ahead->gameObject());
      wave.push_back(f);
    }
    Frames(2);
    // One of the robots ahead is already gone.
    Engine::Destroy(wave[1]->gameObject());
    Frames(1);
    ahead = {wave[0], wave[2], wave[3]};
    fifth = wave[4];
  }
  // The catch is reported while the robot still has its path, and the path goes afterwards. No
  // frame passes in between, so caughtAt is the exact start of the wait.
  void Catch() {
    fifth->IDiedUrdahHulee();
    fifth->track.Reset();  // as the hook does
    caughtAt = Time::time;
  }
  void ExpectAhead(float speed, int state) {
    for (BadFollower* f : ahead) {
      EXPECT_EQ(f->speed, speed) << f->gameObject()->name;
      EXPECT_EQ(State(f), state) << f->gameObject()->name;
    }
  }

  std::vector<BadFollower*> wave;
  std::vector<BadFollower*> ahead;
  BadFollower* fifth = nullptr;
  double caughtAt = 0;
};

TEST_F(CatchTest, TheRobotsAheadOfACatchStandForTwoAndAHalfSecondsThenWalkAtOne) {
  EXPECT_EQ(wave[0]->speed, 1.0f);  // the destroyed robot released the one ahead of it
  Catch();
  // Checked before any frame runs: the robots ahead stop within the call itself.
  ExpectAhead(0.0f, 0);
  EXPECT_TRUE(fifth->enabled());  // its own follower stays on until the release
  double released = TimeWhen([&] { return ahead[0]->speed == 1.0f; });
  EXPECT_NEAR(released - caughtAt, 2.5, kFrame + 1e-6);
  ExpectAhead(1.0f, 1);
  EXPECT_FALSE(fifth->enabled());
  EXPECT_TRUE(fifth->urdTaliih.empty());
}

TEST_F(CatchTest, DestroyingTheCaughtRobotReleasesTheRobotsAheadAtOnce) {
  Catch();
  // One second is well inside the wait of 2.5, so the release that follows can only come from the
  // destruction.
  RunUntil(caughtAt + 1.0);
  ExpectAhead(0.0f, 0);
  Engine::Destroy(fifth->gameObject());
  Frames(1);
  ExpectAhead(1.0f, 1);
}

TEST_F(CatchTest, ARobotDestroyedForAnyOtherReasonReleasesTheRobotsAheadOfIt) {
  for (BadFollower* f : ahead) {
    // Nobody is caught here. The robots are stopped by hand so that the release shows as a change
    // from 0 to 1.
    f->speed = 0.0f;
    f->GetComponent<AnimationController>()->SetInteger("state", 0);
  }
  Engine::Destroy(fifth->gameObject());  // at the shield, after a match, at the level's end
  Frames(1);
  ExpectAhead(1.0f, 1);
}

TEST_F(CatchTest, RobotsAheadThatLeftTheirPathAreStoppedAndReleasedToo) {
  ahead[1]->track.Reset();  // caught earlier, now on the hook or on a tile
  Catch();
  EXPECT_EQ(ahead[1]->speed, 0.0f);
  // Half a second past the wait, so the delayed release has run even for the robot that no longer
  // has a path.
  RunUntil(caughtAt + 3.0);
  EXPECT_EQ(ahead[1]->speed, 1.0f);
  EXPECT_EQ(State(ahead[1]), 1);
}

}  // namespace
}  // namespace botyard::test
