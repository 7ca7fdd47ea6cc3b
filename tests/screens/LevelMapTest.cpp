// The level map on the shipped game scene: opened over the home panel, a tap on a won level plays it again
// for stars and leaves the progression as it was, a tap on the level played next plays it (from the home
// panel and from the pause), new stars pay once as the level-complete panel opens, and stars that have
// earned a chest visit open the chest room. However far the player has come, only the discs in view exist.
#include <filesystem>
#include <fstream>
#include <regex>

#include "flow/NextLoad.h"
#include "flow/StarBook.h"
#include "grid/Levell.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "screens/LevelMap.h"
#include "screens/MapNode.h"
#include "screens/PausePanel.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

class LevelMapTest : public ScreensTest {
 protected:
  // The game scene for a returning player at `level` (with the session that goes with it, a bonus level
  // after every two), waiting on the home panel, with these stars stored.
  void Reach(int level, const std::string& stars = "{}") {
    std::ofstream(DataDir() / "stars.json") << R"({"stars": )" << stars << "}";
    StartEngine();
    Settings::SetInt("Level", level);
    Settings::SetInt("LevelIndex", std::min(level, 12) - 1);
    Settings::SetInt("Session", level + (level - 1) / 2);
    Settings::SetInt("LevelUp", 1);
    Settings::SetInt("Coin", 100);
    NextLoad::Get().AskHome();
    Load("game");
    Frames(2);
  }
  LevelMap* OpenMap() {
    Tap("Canvas/HomePanel/MapButton");
    Frames(1);
    return Map();
  }
  static LevelMap* Map() {
    SceneObject* o = At("Canvas/LevelMap");
    return o && o->activeInHierarchy() ? o->GetComponent<LevelMap>() : nullptr;
  }
  static LevelManager* Levels() { return Game()->levelManager.Get(); }
  // The stop of a regular level on the map (a bonus level after every two).
  static int StopOf(int level) { return (level - 1) + (level - 1) / 2; }
  // Scrolls the stop to the middle of the screen and taps it.
  void TapStop(LevelMap* map, int index) {
    map->Scroll().Jump(map->Scroll().Position() + map->StopPosition(index).y - Canvas::Main()->Height() * 0.5f);
    Frames(1);
    const glm::vec2 at = map->StopPosition(index);
    TapAt(Canvas::Main()->CanvasToScreen(at));
  }
  // Wins the level in the scene as if its robots were all dealt with, its towers untouched: three stars.
  double Win() {
    Levell* level = Levell::instance.Get();
    if (!level) return -1.0;
    level->tatahadBelen = 0;
    level->spawnedRobots.clear();
    level->RemoveRobot(Ref<SceneObject>());
    return TimeWhen([] { return Shown("Canvas/LevelCompletePanel/Title"); });
  }
  // The lines of settings.json that hold the progression, as they stand on disk.
  std::string ProgressionLines() const {
    const std::string text = ReadFile(DataDir() / "settings.json");
    std::string out;
    for (const char* key : {"Level", "LevelIndex", "Session", "LevelUp"}) {
      std::smatch m;
      const std::regex line("\n[^\n]*\"" + std::string(key) + "\": [^\n]*");
      if (std::regex_search(text, m, line)) out += m.str();
    }
    return out;
  }
};

TEST_F(LevelMapTest, AReplayOfAWonLevelImprovesItsStarsAndLeavesTheProgressionByteForByte) {
  Reach(5, R"({"Level2": 1})");
  LevelMap* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->CurrentIndex(), StopOf(5));
  const LevelMap::Stop won = map->StopAt(StopOf(2));
  EXPECT_EQ(won.kind, LevelMap::Stop::Kind::Won);
  EXPECT_EQ(won.name, "Level2");
  EXPECT_TRUE(map->StopAt(2).bonus);
  const std::string before = ProgressionLines();
  ASSERT_NE(before.find("\"Session\": 7"), std::string::npos) << before;

  TapStop(map, StopOf(2));
  Frames(2);
  ASSERT_EQ(Levels()->SpawnedName(), "Level2");
  EXPECT_TRUE(Levels()->IsReplay());
  EXPECT_TRUE(Game()->CheckState(GameState::Play)) << "straight into play";
  ASSERT_GT(Win(), 0.0);
  RunFor(1.2);
  EXPECT_EQ(StarBook::Get().Best("Level2"), 3);
  EXPECT_EQ(Settings::GetInt("Coin"), 100 + 2 * StarBook::kCoinsPerStar) << "two new stars";
  EXPECT_EQ(Text("Canvas/LevelCompletePanel/Title/NewStars/Text"), "2 NEW STARS!");
  EXPECT_EQ(ProgressionLines(), before);

  // The panel's control goes on to the level the progression plays next.
  Tap("Canvas/LevelCompletePanel/ClaimButton");
  Frames(2);
  EXPECT_EQ(Levels()->SpawnedName(), "Level5");
  EXPECT_FALSE(Levels()->IsReplay());
  EXPECT_EQ(ProgressionLines(), before);
}

TEST_F(LevelMapTest, ATapOnTheLevelPlayedNextPlaysIt) {
  Reach(5);
  LevelMap* map = OpenMap();
  ASSERT_NE(map, nullptr);
  SceneObject* level = Levels()->clonedLevel.Get();
  TapStop(map, map->CurrentIndex());
  Frames(1);
  EXPECT_EQ(Map(), nullptr) << "the map closed";
  EXPECT_TRUE(Game()->CheckState(GameState::Play)) << "from the home panel: its PLAY";
  RunFor(1.2);
  EXPECT_TRUE(Shown("Canvas/HUD"));
  EXPECT_EQ(Levels()->clonedLevel.Get(), level) << "the level waiting behind the home panel, not a reload";

  // From the pause the level goes on where it stood.
  Tap("Canvas/HUD/PauseButton");
  ASSERT_EQ(Time::timeScale, 0.0f);
  ASSERT_TRUE(Shown("Canvas/PausePanel/Sheet/Map"));
  Frames(30);  // the panel pops in on real time
  Tap("Canvas/PausePanel/Sheet/Map");
  map = Map();
  ASSERT_NE(map, nullptr);
  TapStop(map, map->CurrentIndex());
  Frames(1);
  EXPECT_EQ(Map(), nullptr);
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Levels()->clonedLevel.Get(), level);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelMapTest, ALockedLevelDoesNothingAndOnlyTheDiscsInViewExist) {
  Reach(250);
  LevelMap* map = OpenMap();
  ASSERT_NE(map, nullptr);
  EXPECT_GT(map->StopCount(), 370);
  const size_t pool = map->PoolSize();
  EXPECT_LT(pool, 80u);
  // Dragged all the way down to the first level and back: the same few discs serve.
  map->Scroll().Jump(0.0f);
  Frames(1);
  EXPECT_EQ(map->StopAt(0).number, 1);
  map->Scroll().Jump(map->Scroll().High());
  Frames(1);
  EXPECT_LE(map->PoolSize(), pool + 8);
  const int locked = map->StopCount() - 1;
  ASSERT_EQ(map->StopAt(locked).kind, LevelMap::Stop::Kind::Locked);
  TapStop(map, locked);
  Frames(2);
  EXPECT_NE(Map(), nullptr) << "still open: nothing to play there";
  EXPECT_TRUE(Game()->CheckState(GameState::Start));
}

TEST_F(LevelMapTest, NewStarsPayOnceAndAChestVisitTheyEarnOpensTheChestRoom) {
  // Twelve stars stored: the first win of a level with three more reaches fifteen.
  Reach(5, R"({"Level1": 3, "Level2": 3, "Bonus1": 3, "Level3": 3})");
  Tap("Canvas/HomePanel/PlayButton");
  RunFor(1.2);
  ASSERT_GT(Win(), 0.0);
  RunFor(1.2);
  EXPECT_EQ(Settings::GetInt("Coin"), 100 + 3 * StarBook::kCoinsPerStar);
  EXPECT_EQ(Text("Canvas/LevelCompletePanel/Title/NewStars/Coins"), "+30");
  EXPECT_EQ(StarBook::Get().ChestVisitsDue(), 1);
  Tap("Canvas/LevelCompletePanel/ClaimButton");
  EXPECT_GT(TimeWhen([] { return Shown("Canvas/ChestPanel"); }), 0.0) << "the stars' visit";
  EXPECT_EQ(StarBook::Get().ChestVisitsDue(), 0);

  // The same level won again: nothing new, nothing paid, no line.
  Reach(5, R"({"Level1": 3, "Level2": 3, "Bonus1": 3, "Level3": 3, "Level5": 3})");
  const int coins = Settings::GetInt("Coin");
  Tap("Canvas/HomePanel/PlayButton");
  RunFor(1.2);
  ASSERT_GT(Win(), 0.0);
  RunFor(1.2);
  EXPECT_EQ(Settings::GetInt("Coin"), coins);
  EXPECT_FALSE(Shown("Canvas/LevelCompletePanel/Title/NewStars"));
}

}  // namespace
}  // namespace botyard::test
