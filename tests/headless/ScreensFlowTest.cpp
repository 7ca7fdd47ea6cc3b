// Whole rounds of the screens as a player goes through them, read back from the run's trace: the
// publisher SDK's notices, the settings writes and the scene loads, in order, and what the HUD shows.
#include <fstream>

#include "tests/screens/ScreensFixture.h"

#include "grid/Levell.h"
#include "platform/core/Trace.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {
namespace {

class ScreensFlowTest : public ScreensTest {
 protected:
  ScreensFlowTest() {
    std::string error;
    EXPECT_TRUE(Trace::Open(tracePath, &error)) << error;
  }
  ~ScreensFlowTest() override { Trace::Close(); }
  // The trace's level notices, settings writes and scene loads, one line each.
  std::vector<std::string> Story() { return ParsedTrace::Read(tracePath).Story(); }
  const TestFolder traceFolder{"screens-trace"};
  const std::string tracePath = (traceFolder / "trace.jsonl").string();

  // Robots cleared by a match: each switches on a coin-carrying object on the play field.
  void ClearRobots(int n) {
    for (int i = 0; i < n; ++i) {
      At("PayingRobot")->SetActive(true);
      Frames(6);
      At("PayingRobot")->SetActive(false);
    }
    RunFor(0.5);
  }
  void WinLevel() {
    Levell::instance->RemoveRobot(Ref<SceneObject>());  // the last robot of the level
    TimeWhen([] { return Shown("Canvas/LevelCompletePanel/ClaimButton"); });
  }
};

TEST_F(ScreensFlowTest, AWonLevelFromTheHomeScreenToTheNextLevel) {
  Load();
  RunFor(1.0);
  Tap("Canvas/HomePanel/PlayButton");
  RunFor(1.1);
  ASSERT_TRUE(Shown("Canvas/HUD"));
  EXPECT_EQ(Text("Canvas/HUD/LevelBar/Current/Text"), "1");
  EXPECT_EQ(Text("Canvas/HUD/LevelBar/Next/Text"), "2");
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "0");
  Tap("Canvas/HUD/LevelBar");  // the first touch of play
  EXPECT_FALSE(Shown("Canvas/HUD/Tip"));

  ClearRobots(3);
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "3");
  WinLevel();
  EXPECT_EQ(Text("Canvas/LevelCompletePanel/Reward/Amount"), "+3");
  EXPECT_EQ(Text("Canvas/LevelCompletePanel/TotalCoins/Text"), "3");
  Tap("Canvas/LevelCompletePanel/ClaimButton");
  TimeWhen([] { return Text("Canvas/LevelCompletePanel/TotalCoins/Text") == "6"; });
  TimeWhen([] { return Shown("Canvas/HUD"); });  // the reload goes straight into play

  EXPECT_EQ(Game()->gameState, GameState::Play);
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "6");
  EXPECT_EQ(Text("Canvas/HUD/LevelBar/Current/Text"), "2");
  const std::vector<std::string> expected{
      "scene test_screens_flow", "levelStarted 1", "Coin=1", "Coin=2", "Coin=3",
      "levelCompleted 1", "Level=2", "LevelIndex=1", "Session=2", "LevelUp=1",
      "Coin=6",  // the payout: the level's 3 coins once more
      "scene test_screens_flow", "levelStarted 2"};
  EXPECT_EQ(Story(), expected);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScreensFlowTest, ALostLevelIsReportedAndReplayedAsTheSameLevel) {
  StartEngine();
  Settings::SetInt("Level", 3);
  Settings::SetInt("LevelIndex", 1);
  Settings::SetInt("LevelUp", 1);
  Load();
  Frames(1);
  ClearRobots(2);  // coins the gems saved stay saved; the attempt's count is lost with the scene
  LoseLevel();
  TimeWhen([] { return Shown("Canvas/GameOverPanel/Card/ReplayButton"); });
  Tap("Canvas/GameOverPanel/Card/ReplayButton");
  Frames(2);
  EXPECT_EQ(Coins()->LevelCoin(), 0);
  EXPECT_EQ(Text("Canvas/HUD/LevelBar/Current/Text"), "3");
  EXPECT_NE(At("Level/MarkerB"), nullptr);
  const std::vector<std::string> expected{
      "Level=3", "LevelIndex=1", "LevelUp=1",  // the test's own set-up
      "scene test_screens_flow", "levelStarted 3", "Coin=1", "Coin=2",
      "levelFailed 3", "scene test_screens_flow", "levelStarted 3"};
  EXPECT_EQ(Story(), expected);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScreensFlowTest, ARestartOfTheApplicationContinuesFromTheSavedProgress) {
  Load();
  Game()->SetState(GameState::Play);
  Frames(1);
  ClearRobots(2);
  WinLevel();
  Tap("Canvas/LevelCompletePanel/ClaimButton");
  TimeWhen([] { return Shown("Canvas/HUD"); });
  const std::map<std::string, int32_t> saved = Settings::All();

  StartEngine();  // the application closed and opened again
  for (const char* key : {"Level", "LevelIndex", "Session", "LevelUp", "Coin"}) {
    ASSERT_TRUE(saved.count(key)) << key;
    EXPECT_EQ(Settings::GetInt(key, -1), saved.at(key)) << key;
  }
  EXPECT_EQ(Settings::GetInt("Coin"), 4);
  Load();
  Frames(1);
  EXPECT_EQ(Game()->gameState, GameState::Play);
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "4");
  EXPECT_EQ(Text("Canvas/HUD/LevelBar/Current/Text"), "2");
  EXPECT_NE(At("Level/MarkerB"), nullptr);
}

}  // namespace
}  // namespace botyard::test
