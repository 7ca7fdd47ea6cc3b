/*
 * Checks when a spawner starts its wave, at what times and speeds the robots come out, and which
 * robots each one knows to be ahead of it. A test builds spawners before play, switches the game
 * to play and runs one frame, in which each spawner under a level starts its wave and adds its
 * robot count to the level's tatahadBelen. The robots then appear in the level's spawnedRobots
 * list, which all spawners share. Each spawner therefore gets a path of its own, and its robots
 * are told apart by that path.
 */
#include "movement/BallSpawner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "movement/BadFollower.h"
#include "platform/core/Content.h"
#include "tests/headless/CoreLoopFixture.h"

namespace botyard::test {
namespace {

class BallSpawnerTest : public CoreLoopTest {
 protected:
  void SetUp() override {
    Load();
    // Starts the shared count at zero, so that it holds only what the test's own spawners add,
    // such as 4 + 5 = 9 for two of them.
    Level()->tatahadBelen = 0;
  }
  // A spawner with its own long straight path, below `parent`.
  BallSpawner* MakeSpawner(SceneObject* parent, int count, float x = 0.0f) {
    SceneObject* o = Engine::CreateObject("Spawner", parent);
    SceneObject* start = Engine::CreateObject("SpawnPoint", o);
    // The spawn point lies on the first point of the path below, so robots appear where their walk
    // begins.
    start->transform.SetPosition({x, 0, 10});
    Path* path = o->AddComponent<Path>();
    path->points = {{x, 0, 10}, {x, 0, 200}, {x, 0, 400}};
    path->Rebuild();
    BallSpawner* s = o->AddComponent<BallSpawner>();
    for (const char* name : {"RobotYellow", "RobotBlue", "RobotRed", "RobotGreen"})
      s->robotTemplates.push_back(engine->GetContent().FindTemplate(name));
    s->track = path;
    s->turuhAnhPos = start;
    // This is both the size of the wave and the amount the level's count grows by when the wave
    // starts.
    s->turuhRobotToo = count;
    return s;
  }
  // Robots this spawner released, in release order (each knows its path).
  std::vector<SceneObject*> Released(const BallSpawner* s) const {
    // Destroyed robots and robots whose track was cleared drop out, so an index equals the release
    // number only while the whole wave is still walking.
    std::vector<SceneObject*> out;
    for (auto& r : Level()->spawnedRobots)
      if (SceneObject* o = r.Get())
        if (o->GetComponent<BadFollower>()->track == s->track) out.push_back(o);
    return out;
  }
  // Runs until `until` (seconds after play began), noting when each release of `s` appeared.
  std::vector<double> ReleaseTimes(const BallSpawner* s, double started, double until) {
    std::vector<double> at;
    while (Time::time < started + until) {
      // A release is noted after the tick in which it appeared, hence the tolerance of two ticks
      // in the tests.
      engine->Tick(kTick);
      while (at.size() < Released(s).size()) at.push_back(Time::time - started);
    }
    return at;
  }
  SceneObject* LevelObject() const { return Level()->gameObject(); }
};

TEST_F(BallSpawnerTest, AWaveOfThreeComesOutAtOneAndAHalfTwoAndTwoAndAHalfSeconds) {
  BallSpawner* s = MakeSpawner(LevelObject(), 3);
  Frames(3);
  EXPECT_FALSE(s->oh) << "nothing before play";
  EXPECT_EQ(CountInfo(BallSpawner::kPlayLog), 0);

  Play();
  const double started = Time::time;
  Frames(1);
  EXPECT_TRUE(s->oh);
  EXPECT_EQ(Level()->tatahadBelen, 3);
  EXPECT_EQ(CountInfo(BallSpawner::kPlayLog), 1);

  std::vector<double> at;
  // Speeds are read in the tick of the release, because these robots ease down to 1 and a later
  // reading would no longer show 12, 8 and 4.
  std::vector<float> speeds;
  // Six seconds run past 3.5 s, when a fourth robot would come out in a longer wave, so one robot
  // too many would show.
  while (Time::time < started + 6.0) {
    engine->Tick(kTick);
    std::vector<SceneObject*> now = Released(s);
    while (at.size() < now.size()) {
      at.push_back(Time::time - started);
      // The push above has already grown the list, so size() - 1 is the robot just noted: now[0]
      // for the first.
      speeds.push_back(now[at.size() - 1]->GetComponent<BadFollower>()->speed);
    }
  }
  ASSERT_EQ(at.size(), 3u);
  const double expected[] = {1.5, 2.0, 2.5};
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], 2 * kTick) << "robot " << i;
  EXPECT_EQ(speeds, (std::vector<float>{12, 8, 4}));

  std::vector<SceneObject*> robots = Released(s);
  for (size_t i = 0; i < robots.size(); ++i) {
    BadFollower* f = robots[i]->GetComponent<BadFollower>();
    EXPECT_TRUE(f->ehnii5speed);
    EXPECT_EQ(robots[i]->Parent(), Factory()->gameObject());
    ASSERT_EQ(f->urdTaliih.size(), i) << "robot " << i << " knows the robots released before it";
    for (size_t j = 0; j < i; ++j) EXPECT_EQ(f->urdTaliih[j].Get(), robots[j]);
  }
  EXPECT_EQ(CountInfo(BallSpawner::kPlayLog), 1) << "the wave starts once";
}

// Robot 3 comes at 3.5 s and robot 9 at 3.5 + 3 * 6 = 21.5 s. Running to 26 s would also reveal an
// eleventh at 24.5 s.
TEST_F(BallSpawnerTest, AfterTheFirstThreeRobotsFollowAtTheSpawnInterval) {
  BallSpawner* s = MakeSpawner(LevelObject(), 10);
  Play();
  const double started = Time::time;
  Frames(1);
  EXPECT_EQ(Level()->tatahadBelen, 10);
  std::vector<double> at = ReleaseTimes(s, started, 26.0);
  ASSERT_EQ(at.size(), 10u);
  for (int k = 3; k < 10; ++k) EXPECT_NEAR(at[size_t(k)], 3.5 + 3.0 * (k - 3), 2 * kTick) << "robot " << k;

  std::vector<SceneObject*> robots = Released(s);
  BadFollower* fourth = robots[3]->GetComponent<BadFollower>();
  EXPECT_FALSE(fourth->ehnii5speed);
  ASSERT_EQ(fourth->urdTaliih.size(), 3u);
  EXPECT_EQ(robots[9]->GetComponent<BadFollower>()->urdTaliih.size(), 9u);
}

TEST_F(BallSpawnerTest, TwoSpawnersUnderOneLevelReleaseTheirOwnWaves) {
  // The extra object makes the spawners grandchildren of the level, so they have to look further
  // up than their direct parent.
  SceneObject* group = Engine::CreateObject("Paths", LevelObject());
  BallSpawner* a = MakeSpawner(group, 4, -5.0f);
  BallSpawner* b = MakeSpawner(group, 5, 5.0f);
  Play();
  const double started = Time::time;
  Frames(1);
  EXPECT_EQ(Level()->tatahadBelen, 9);
  EXPECT_EQ(CountInfo(BallSpawner::kPlayLog), 2);
  // RunFor takes a duration, so the frame already run is subtracted to end 16 s after play began.
  RunFor(started + 16.0 - Time::time);
  std::vector<SceneObject*> ra = Released(a), rb = Released(b);
  ASSERT_EQ(ra.size(), 4u);
  ASSERT_EQ(rb.size(), 5u);
  // Each chain holds only its own spawner's robots.
  for (SceneObject* r : rb)
    for (auto& ahead : r->GetComponent<BadFollower>()->urdTaliih)
      EXPECT_NE(std::find(rb.begin(), rb.end(), ahead.Get()), rb.end());
  EXPECT_EQ(rb[4]->GetComponent<BadFollower>()->urdTaliih.size(), 4u);
  EXPECT_EQ(ra[3]->GetComponent<BadFollower>()->urdTaliih.size(), 3u);
}

// Four seconds would cover all three releases of a normal wave, the last at 2.5 s.
TEST_F(BallSpawnerTest, WithoutALevelAboveItTheWaveNeverStarts) {
  BallSpawner* s = MakeSpawner(nullptr, 3);
  Play();
  RunFor(4.0);
  EXPECT_FALSE(s->oh);
  EXPECT_EQ(CountInfo(BallSpawner::kPlayLog), 0);
  EXPECT_TRUE(Level()->spawnedRobots.empty());
}

// A second start would add another 3 to the level's count and release three more robots within the
// five seconds.
TEST_F(BallSpawnerTest, LeavingAndReenteringPlayDoesNotStartAnotherWave) {
  BallSpawner* s = MakeSpawner(LevelObject(), 3);
  Play();
  Frames(2);
  Game()->gameState = GameState::Pause;
  Frames(2);
  Play();
  RunFor(5.0);
  EXPECT_EQ(Level()->tatahadBelen, 3);
  EXPECT_EQ(Released(s).size(), 3u);
}

}  // namespace
}  // namespace botyard::test
