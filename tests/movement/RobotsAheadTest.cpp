// The robots ahead of a robot: a wave's robots share one list, each seeing its own part, and a walk of the
// list passes over robots that are gone or going.
#include <gmock/gmock.h>

#include "movement/RobotsAhead.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

using RobotsAheadTest = GameTest;

std::vector<SceneObject*> Walk(const RobotsAhead& ahead) {
  std::vector<SceneObject*> seen;
  ahead.ForEachInPlay([&](SceneObject& o) { seen.push_back(&o); });
  return seen;
}

TEST_F(RobotsAheadTest, EachRobotOfAWaveSeesTheRobotsReleasedBeforeItAndKeepsItsOwnPart) {
  RobotsAhead::Wave wave;
  std::vector<SceneObject*> robots;
  std::vector<RobotsAhead> ahead;
  for (int i = 0; i < 5; ++i) {
    robots.push_back(Engine::CreateObject("R" + std::to_string(i)));
    ahead.push_back(wave.Ahead());
    wave.Release(robots.back());
  }
  for (size_t i = 0; i < ahead.size(); ++i) {
    ASSERT_EQ(ahead[i].size(), i);
    for (size_t j = 0; j < i; ++j) EXPECT_EQ(ahead[i][j].Get(), robots[j]);
  }
  // One robot told of another robot ahead: its own list grows, the wave's and the others' stay.
  SceneObject* extra = Engine::CreateObject("Extra");
  ahead[2].push_back(extra);
  EXPECT_THAT(Walk(ahead[2]), testing::ElementsAre(robots[0], robots[1], extra));
  EXPECT_THAT(Walk(ahead[3]), testing::ElementsAre(robots[0], robots[1], robots[2]));
  EXPECT_EQ(wave.Ahead().size(), 5u);
  ahead[4].clear();
  EXPECT_TRUE(ahead[4].empty());
  EXPECT_EQ(ahead[3].size(), 3u);
}

TEST_F(RobotsAheadTest, AWalkPassesOverRobotsDestroyedAndBeingDestroyed) {
  std::vector<SceneObject*> robots;
  for (int i = 0; i < 5; ++i) robots.push_back(Engine::CreateObject("R" + std::to_string(i)));
  const RobotsAhead ahead(std::vector<Ref<SceneObject>>(robots.begin(), robots.end()));
  const RobotsAhead sameList = ahead;
  Engine::Destroy(robots[0]);
  Engine::Destroy(robots[2]);
  Frames(1);
  EXPECT_THAT(Walk(ahead), testing::ElementsAre(robots[1], robots[3], robots[4]));
  Engine::Destroy(robots[1]);
  Engine::Destroy(robots[3]);
  Frames(1);
  EXPECT_THAT(Walk(sameList), testing::ElementsAre(robots[4]));
  EXPECT_EQ(sameList.size(), 5u);  // its size is still the robots it was told of
}

}  // namespace
}  // namespace botyard::test
