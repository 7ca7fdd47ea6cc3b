// Worlds on the shipped game scene: a level start dresses the field in its level's world, a bonus level keeps
// its gold roads, and a new level of the same world rebuilds nothing but paints its roads.
#include <gmock/gmock.h>

#include "flow/LevelManager.h"
#include "flow/MusicPlayer.h"
#include "flow/WorldStage.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Content.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "platform/path/Path.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiText.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

class WorldStageTest : public HarnessTest {
 protected:
  WorldStageTest() : HarnessTest({.dataFolder = true}) {
    // As the game has it: levels past the baked ones are made by the generator.
    engine->GetContent().SetTemplateMaker(&LevelGenerator::ForTemplateName);
  }
  ~WorldStageTest() override { LevelManager::forcedLevel.clear(); }
  // The game scene with "Level" stored as `level`, after its first frames.
  WorldStage* Play(int level, int session = 1) {
    Settings::SetInt("Level", level);
    Settings::SetInt("Session", session);
    LoadScene("game");
    Frames(2);
    return Engine::FindObjectOfType<WorldStage>();
  }
  static const WorldLook& Look(const WorldStage& stage, const std::string& name) {
    for (const WorldLook& w : stage.table->worlds)
      if (w.name == name) return w;
    ADD_FAILURE() << "no world " << name;
    return stage.table->worlds.front();
  }
  static std::vector<Path*> Roads() {
    std::vector<Path*> out;
    if (LevelManager* lm = Engine::FindObjectOfType<LevelManager>())
      if (SceneObject* level = lm->clonedLevel.Get()) level->GetComponentsInChildren<Path>(out, true);
    return out;
  }
  // The props the scene shows: the world decor sets under the playfield.
  static std::vector<std::string> Props() {
    std::vector<std::string> out;
    for (const auto& child : At("Playfield")->Children())
      if (child->activeInHierarchy() && child->name.rfind("Decor", 0) == 0) out.push_back(child->name);
    return out;
  }
  static glm::vec4 Colour(const std::string& path) { return At(path)->GetComponent<MeshRenderer>()->material().color; }
};

TEST_F(WorldStageTest, ALevelStartInTheThirdWorldShowsItsFieldRoadsPropsMusicAndName) {
  WorldStage* stage = Play(45);
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  EXPECT_EQ(stage->worldName, "Frost Works");
  const WorldLook frost = Look(*stage, "Frost Works");  // a copy: the next scene load frees the table
  EXPECT_EQ(Colour("Playfield/Field"), frost.field.color);
  EXPECT_EQ(Colour("Playfield/Ground"), frost.bands.color);
  EXPECT_EQ(Colour("Playfield/FenceTop"), frost.fence.color);
  EXPECT_THAT(Props(), ::testing::ElementsAre("DecorFrost"));
  const std::vector<Path*> roads = Roads();
  ASSERT_FALSE(roads.empty());
  for (Path* road : roads) EXPECT_EQ(road->drawColor, frost.road);
  EXPECT_EQ(At("Managers")->GetComponent<MusicPlayer>()->playTrack, "music_play_frost");
  EXPECT_EQ(At("Canvas/HUD/LevelBar/World")->GetComponent<UiText>()->text, "Frost Works");

  // The same scene on a level of the first world looks otherwise.
  ASSERT_NE(Play(5), nullptr);
  EXPECT_NE(Colour("Playfield/Field"), frost.field.color);
  EXPECT_THAT(Props(), ::testing::ElementsAre("DecorMeadow"));
}

TEST_F(WorldStageTest, ANamedLevelPlaysInTheWorldOfItsNumber) {
  const struct {
    const char* level;
    const char* world;
  } cases[] = {{"Level3", "Scrap Meadow"}, {"Level45", "Frost Works"}, {"Level137", "Dune Depot"},
               {"Level85.2", "Lava Foundry"}};
  for (const auto& c : cases) {
    LevelManager::forcedLevel = c.level;
    WorldStage* stage = Play(1);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->worldName, c.world) << c.level;
  }
}

TEST_F(WorldStageTest, ABonusLevelIsInTheWorldOfTheLevelWaitingAndKeepsItsGoldRoads) {
  WorldStage* stage = Play(45, 3);
  ASSERT_NE(stage, nullptr);
  ASSERT_TRUE(Engine::FindObjectOfType<LevelManager>()->IsBonusLevel());
  EXPECT_EQ(stage->worldName, "Frost Works");
  const WorldLook frost = Look(*stage, "Frost Works");  // a copy: the next scene load frees the table
  EXPECT_EQ(Colour("Playfield/Field"), frost.field.color);
  const std::vector<Path*> roads = Roads();
  ASSERT_FALSE(roads.empty());
  for (Path* road : roads) {
    EXPECT_NE(road->drawColor, frost.road);
    EXPECT_GT(road->drawColor.x, road->drawColor.z + 0.3f) << "gold";
  }
}

TEST_F(WorldStageTest, ANewLevelOfTheSameWorldKeepsItsPropsAndANewWorldSwapsThem) {
  WorldStage* stage = Play(19);
  ASSERT_NE(stage, nullptr);
  const Ref<SceneObject> meadow(At("Playfield/DecorMeadow"));
  ASSERT_TRUE(meadow);
  const WorldLook& first = Look(*stage, "Scrap Meadow");

  Input::QueueKey(Key::N);  // level 20: the same world
  Frames(2);
  EXPECT_EQ(Engine::FindObjectOfType<LevelManager>()->PlayedLevel(), 20);
  EXPECT_EQ(At("Playfield/DecorMeadow"), meadow.Get()) << "the props stay as they are";
  for (Path* road : Roads()) EXPECT_EQ(road->drawColor, first.road);

  Input::QueueKey(Key::N);  // level 21: the second world
  Frames(2);
  EXPECT_EQ(stage->worldName, "Dune Depot");
  EXPECT_EQ(meadow.Get(), nullptr);
  EXPECT_THAT(Props(), ::testing::ElementsAre("DecorDunes"));
  const WorldLook& second = Look(*stage, "Dune Depot");
  for (Path* road : Roads()) EXPECT_EQ(road->drawColor, second.road);
  EXPECT_EQ(At("Managers")->GetComponent<MusicPlayer>()->playTrack, "music_play_dunes");
}

}  // namespace
}  // namespace botyard::test
