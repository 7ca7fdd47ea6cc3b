// "Show me": after a lost level the expert plays it from its start under a DEMO banner, untouched by the
// player's finger, and leaves every stored file as it was; then the game-over panel is there again.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "autoplay/DemoDirector.h"
#include "autoplay/AutoplayPlayer.h"
#include "flow/AttemptRecorder.h"
#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/ReplayStore.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "platform/ui/UiText.h"
#include "screens/GameOverPanel.h"
#include "screens/LevelCompletePanel.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

const char* const kShowMe = "Canvas/GameOverPanel/ShowMeButton";

class DemoDirectorTest : public HarnessTest {
 protected:
  DemoDirectorTest() : HarnessTest({.seed = 7, .dataFolder = true, .settingsFile = true, .startEngine = false}) {}
  ~DemoDirectorTest() override {
    engine.reset();
    LevelManager::forcedLevel.clear();
  }

  // The player loses Level3 by doing nothing; the game-over panel offers SHOW ME.
  void LoseLevel3(const std::string& stored = "{\"LevelUp\":1}\n") {
    std::ofstream(DataDir() / "settings.json") << stored;
    StartEngine();
    AttemptRecorder::Get().SetRecording(true);
    director = &DemoDirector::Install();
    LevelManager::forcedLevel = "Level3";
    LoadScene("game");
    ASSERT_GT(TimeWhen([] { return GameManager::Instance()->CheckState(GameState::GameOver); }, 120), 0);
    ASSERT_GT(TimeWhen([] { return Shown(kShowMe); }, 5), 0);
    settings = ReadFile(DataDir() / "settings.json");
    analytics = ReadFile(DataDir() / "analytics.jsonl");
    stars = ReadFile(DataDir() / "stars.json");
    ASSERT_EQ(ReplayStore::Files().size(), 1u) << "the player's attempt is kept";
  }
  // Every stored file as it was when SHOW ME was tapped, the game-over panel up again with RETRY.
  void ExpectNothingStoredAndTheGameOverPanelBack() {
    EXPECT_EQ(ReadFile(DataDir() / "settings.json"), settings);
    EXPECT_EQ(ReadFile(DataDir() / "analytics.jsonl"), analytics) << "the publisher heard nothing of the demo";
    EXPECT_EQ(ReadFile(DataDir() / "stars.json"), stars) << "the demo's stars are not the player's";
    EXPECT_EQ(ReplayStore::Files().size(), 1u) << "a demo is no attempt of the player's";
    RunFor(1.5);
    EXPECT_TRUE(Shown("Canvas/GameOverPanel/Card/ReplayButton"));
    EXPECT_FALSE(Shown("Canvas/HUDPanel"));
    EXPECT_EQ(At("Canvas/DemoBanner"), nullptr);
    EXPECT_EQ(Time::timeScale, 1.0f);
  }

  DemoDirector* director = nullptr;
  std::string settings, analytics, stars;
};

TEST_F(DemoDirectorTest, TheExpertWinsTheLostLevelAndNothingIsStored) {
  LoseLevel3("{\"LevelUp\":1,\"ControlScheme\":2}\n");  // the player steers with the stick; the expert cannot
  Tap(kShowMe);
  ASSERT_GT(TimeWhen([] { return Shown("Canvas/DemoBanner"); }, 2), 0);
  RunFor(0.1);
  EXPECT_EQ(GameManager::Instance()->levelManager->SpawnedName(), "Level3");
  EXPECT_TRUE(GameManager::Instance()->CheckState(GameState::Play));
  // The player holds the screen and drags: faster, and nothing of it reaches the game.
  RunFor(3);
  Input::QueuePointerDown({540, 500});
  RunFor(0.5);
  Input::QueuePointerMove({900, 500});
  RunFor(0.5);
  EXPECT_EQ(Time::timeScale, DemoDirector::kFast);
  Input::QueuePointerUp({900, 500});
  RunFor(0.2);
  EXPECT_EQ(Time::timeScale, 1.0f);
  ASSERT_GT(TimeWhen([&] { return !director->Playing(); }, 200), 0);
  EXPECT_EQ(Playback::verdict, Playback::Verdict::Won) << "the expert wins every shipped level";
  EXPECT_TRUE(Settings::All().count("Coin") == 0 || Settings::GetInt("Coin") == 0) << "its coins are not counted";
  ExpectNothingStoredAndTheGameOverPanelBack();
  EXPECT_EQ(At("Canvas/GameOverPanel/Card/Cause")->GetComponent<UiText>()->text, "THE EXPERT WON IT:\nYOUR TURN");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(DemoDirectorTest, SkipEndsTheDemoAtOnce) {
  LoseLevel3();
  Tap(kShowMe);
  ASSERT_GT(TimeWhen([] { return Shown("Canvas/DemoBanner/Skip"); }, 2), 0);
  RunFor(8);
  Tap("Canvas/DemoBanner/Skip");
  RunFor(0.1);
  EXPECT_FALSE(director->Playing());
  EXPECT_EQ(Playback::verdict, Playback::Verdict::Skipped);
  ExpectNothingStoredAndTheGameOverPanelBack();
  // RETRY plays the player's level again, for real.
  At("Canvas/GameOverPanel")->GetComponent<GameOverPanel>()->Replay();
  RunFor(1);
  EXPECT_EQ(GameManager::Instance()->gameState, GameState::Play);
  EXPECT_EQ(At("Canvas/DemoBanner"), nullptr);
}

// WATCH REPLAY on the level-complete panel: the win just played, played again from the replay store as it
// was played (it wins again, at the same moment), its coins paid first, nothing else stored, then the next level.
TEST_F(DemoDirectorTest, WatchReplayPlaysTheWinAgainAndGoesOnToTheNextLevel) {
  std::ofstream(DataDir() / "settings.json") << "{\"LevelUp\":1}\n";
  StartEngine();
  AttemptRecorder::Get().SetRecording(true);
  director = &DemoDirector::Install();
  LevelManager::forcedLevel = "Level2";
  // The expert plays it; its pointer is recorded as a player's would be.
  AutoplayPlayer expert(*AutoplaySkill::Find("expert"), 7);
  expert.Install();
  LoadScene("game");
  const double wonAt = TimeWhen([] { return GameManager::Instance()->CheckState(GameState::Completed); }, 200);
  ASSERT_GT(wonAt, 0);
  ASSERT_GT(TimeWhen([] { return Shown("Canvas/LevelCompletePanel/WatchButton"); }, 3), 0);
  LevelManager::forcedLevel.clear();
  const int coins = Settings::GetInt("Coin");
  const int payout = GameManager::Coins()->LevelCoin() * GameManager::Coins()->Multiplier();
  ASSERT_GT(payout, 0);
  At("Canvas/LevelCompletePanel")->GetComponent<LevelCompletePanel>()->WatchReplay();  // its control's action
  settings = ReadFile(DataDir() / "settings.json");
  EXPECT_EQ(nlohmann::json::parse(settings)["Coin"], coins + payout) << "the coins are paid before the replay";
  // The clock goes back to the attempt's start, at 0.
  ASSERT_GE(TimeWhen([] { return Shown("Canvas/DemoBanner"); }, 2), 0);
  EXPECT_EQ(At("Canvas/DemoBanner/Label")->GetComponent<UiText>()->text, "REPLAY");
  EXPECT_LT(Time::time, wonAt) << "the clock is back at the attempt's start";
  const double againAt = TimeWhen([] { return GameManager::Instance()->CheckState(GameState::Completed); }, 200);
  EXPECT_DOUBLE_EQ(againAt, wonAt) << "won again, on the same frame";
  EXPECT_FALSE(Shown("Canvas/LevelCompletePanel/WatchButton")) << "a replay's own win offers nothing";
  ASSERT_GT(TimeWhen([&] { return !director->Playing(); }, 10), 0);
  EXPECT_EQ(ReadFile(DataDir() / "settings.json"), settings);
  RunFor(0.5);
  EXPECT_EQ(Settings::GetInt("Level"), 2) << "the win was stored once";
  EXPECT_TRUE(GameManager::Instance()->CheckState(GameState::Play)) << "on to the next level";
  EXPECT_EQ(At("Canvas/DemoBanner"), nullptr);
}

}  // namespace
}  // namespace botyard::test
