// What makes a level playable: a level instance at its root, a tower, and spawners with a track and robot
// templates. Every level the game ships passes; each broken rule is named.
#include <filesystem>

#include <gmock/gmock.h>

#include "flow/LevelManager.h"
#include "grid/Levell.h"
#include "grid/TowerController.h"
#include "movement/BallSpawner.h"
#include "platform/core/Content.h"
#include "platform/core/Template.h"
#include "platform/path/Path.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

class LevelPlayableTest : public HarnessTest {
 protected:
  // Runs the installed check and returns its verdict: an empty string for a playable level,
  // otherwise the fault it found. EXPECT is used because ASSERT cannot stand in a function that
  // returns a value, so a missing check is handled again on the next line instead of being called.
  static std::string Check(SceneObject& level) {
    EXPECT_NE(LevelManager::levelCheck, nullptr);
    return LevelManager::levelCheck ? LevelManager::levelCheck(level) : "no check installed";
  }
};

TEST_F(LevelPlayableTest, EveryShippedLevelCanBePlayed) {
  ASSERT_TRUE(engine->LoadSceneNow("loading"));
  int levels = 0;
  for (auto& [name, file] : engine->GetContent().TemplateFiles()) {
    // rfind with position 0 matches only at the start, so this keeps templates from the levels
    // folder and drops those whose name begins with Test.
    if (file.rfind("levels/", 0) != 0 || name.rfind("Test", 0) == 0) continue;
    SceneObject* level = Engine::Clone(engine->GetContent().FindTemplate(name));
    ASSERT_NE(level, nullptr) << file;
    EXPECT_EQ(Check(*level), "") << file;
    ++levels;
  }
  // Without this, a filter that matched nothing would let the test pass with no level checked.
  EXPECT_GT(levels, 0);
}

// Builds one level up piece by piece. The check names one fault at a time, so each addition must
// uncover exactly the next message, and the order here follows the order of the check.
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
  // The list is no longer empty, but its one entry refers to no template, which is a fault of its
  // own.
  spawner->robotTemplates = {Template()};
  EXPECT_EQ(Check(*level), "spawner \"Road\" lists a robot template that does not exist");
  spawner->robotTemplates = {engine->GetContent().FindTemplate("RobotYellow")};
  EXPECT_EQ(Check(*level), "");
}

}  // namespace
}  // namespace botyard::test
