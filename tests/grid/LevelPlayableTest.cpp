// What makes a level playable: a level instance at its root, a tower, and spawners with a track and robot
// templates, and numbers a level can be played with. Every level the game ships passes; each broken rule is
// named.
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "grid/Levell.h"
#include "grid/TowerController.h"
#include "movement/BallSpawner.h"
#include "platform/core/Content.h"
#include "platform/core/Template.h"
#include "platform/path/Path.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// Feeds level objects to Levell::CheckPlayable and compares the text that comes back, where an
// empty string means the level can be played. One test clones the level templates out of the
// loaded content; the other starts from a bare object and adds one piece at a time, so each check
// meets the next rule. Once that level passes, its numbers are spoiled singly and restored in
// between.
class LevelPlayableTest : public HarnessTest {
 protected:
  static std::string Check(SceneObject& level) { return Levell::CheckPlayable(level); }
};

TEST_F(LevelPlayableTest, EveryShippedLevelCanBePlayed) {
  ASSERT_TRUE(engine->LoadSceneNow("loading"));
  int levels = 0;
  for (auto& [name, file] : engine->GetContent().TemplateFiles()) {
    // rfind with position 0 is a "starts with" test: the file must lie under levels/, and
    // templates whose name begins with Test are left out.
    if (file.rfind("levels/", 0) != 0 || name.rfind("Test", 0) == 0) continue;
    SceneObject* level = Engine::Clone(engine->GetContent().FindTemplate(name));
    ASSERT_NE(level, nullptr) << file;
    EXPECT_EQ(Check(*level), "") << file;
    ++levels;
  }
  // Without this the test would pass with nothing checked if the filter matched no file.
  EXPECT_GT(levels, 0);
}

TEST_F(LevelPlayableTest, EachMissingPieceIsNamed) {
  ASSERT_TRUE(engine->LoadSceneNow("loading"));
  SceneObject* level = Engine::CreateObject("Broken");
  EXPECT_EQ(Check(*level), "no Levell at its root");
  level->AddComponent<Levell>();
  EXPECT_EQ(Check(*level), "no tower (TowerController)");
  Engine::CreateObject("Tower", level)->AddComponent<TowerController>();
  EXPECT_EQ(Check(*level), "no robot spawner (BallSpawner)");
  SceneObject* road = Engine::CreateObject("Road", level);
  BallSpawner* spawner = road->AddComponent<BallSpawner>();
  EXPECT_EQ(Check(*level), "spawner \"Road\" has no track");
  spawner->track = road->AddComponent<Path>();
  EXPECT_EQ(Check(*level), "spawner \"Road\" has no robot templates");
  // An empty Template makes the list non-empty, so the check gets past the previous rule and stops
  // at this one.
  spawner->robotTemplates = {Template()};
  EXPECT_EQ(Check(*level), "spawner \"Road\" lists a robot template that does not exist");
  spawner->robotTemplates = {engine->GetContent().FindTemplate("RobotYellow")};
  TowerController* tower = level->GetComponentInChildren<TowerController>();
  Path* path = spawner->track.Get();
  // Sets all the numbers that the cases below spoil, so one case cannot leak into the next.
  // Rebuild follows each change of the points.
  const auto playable = [&] {
    tower->totalhealth = 3;
    path->points = {{0, 0, 10}, {0, 0, 0}};
    path->Rebuild();
    spawner->turuhRobotToo = 10;
    spawner->huleegeedTuruh = 1.5f;
  };
  playable();
  // Proves the starting state good, so a message below comes from the one number changed.
  EXPECT_EQ(Check(*level), "");

  // Each number alone at what a level is never made of: all 0, all 1e30.
  struct Case {
    std::function<void()> breakIt;
    // Compared as a prefix, so a case may stop before the measured length or the limits.
    const char* says;
  };
  const Case cases[] = {
      {[&] { tower->totalhealth = 0; }, "tower \"Tower\" has health 0 (1 to 1e+06)"},
      {[&] { tower->totalhealth = 1e30f; }, "tower \"Tower\" has health 1e+30 (1 to 1e+06)"},
      {[&] { path->points = {{0, 0, 0}, {0, 0, 0}}; path->Rebuild(); }, "spawner \"Road\" has a road 0 long"},
      {[&] { path->points = {{0, 0, 1e30f}, {0, 0, 0}}; path->Rebuild(); }, "spawner \"Road\" has a road"},
      {[&] { spawner->turuhRobotToo = 0; }, "spawner \"Road\" releases 0 robots"},
      {[&] { spawner->huleegeedTuruh = 0; }, "spawner \"Road\" waits 0 s between robots"},
      {[&] { spawner->huleegeedTuruh = 1e30f; }, "spawner \"Road\" waits 1e+30 s between robots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    playable();
    c.breakIt();
    EXPECT_THAT(Check(*level), ::testing::StartsWith(c.says));
  }
}

}  // namespace
}  // namespace botyard::test
