// The check a player would recognise: two robots walk a path into a tower of health 1. The first hit halves
// it, the second breaks it and loses the level at once; a second later the HUD goes and the game-over panel
// comes; the win that the last robot scheduled as it left the list never comes.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "grid/TowerController.h"
#include "platform/core/Settings.h"
#include "tests/flow/GameFixture.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

// The game writes its save file and analytics into the data folder: the run has a folder of its own.
class TowerLossTest : public HarnessTest {
 protected:
  TowerLossTest() : HarnessTest({.dataFolder = true}) {}
  // Ticks until `done` holds or game time reaches `limit`; the game time then, or -1.
  template <class F>
  double TimeWhenBefore(F done, double limit) {
    return TimeWhen(done, limit - Time::time);
  }
};

TEST_F(TowerLossTest, TheSecondRobotBreaksTheTowerAndTheGameOverPanelFollowsOneSecondLater) {
  Settings::SetInt("LevelUp", 1);
  LoadScene("test_tower");
  Frames(1);
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gameState, GameState::Play);
  auto* tower = Engine::FindObjectOfType<TowerController>();
  ASSERT_NE(tower, nullptr);
  Frames(1);  // the level came in the first frame; its tower takes its health in the second
  ASSERT_FLOAT_EQ(tower->health, 1.0f);

  double firstHit = TimeWhenBefore([&] { return tower->health < 1.0f; }, 20.0);
  ASSERT_GT(firstHit, 0.0);
  EXPECT_FLOAT_EQ(tower->health, 0.5f);
  EXPECT_EQ(gm->gameState, GameState::Play);
  EXPECT_TRUE(tower->healthbar->activeSelf());

  double lost = TimeWhenBefore([&] { return gm->gameState != GameState::Play; }, 20.0);
  ASSERT_GT(lost, firstHit);
  EXPECT_EQ(gm->gameState, GameState::GameOver);
  EXPECT_FALSE(tower->gameObject()->activeSelf());
  EXPECT_TRUE(At("Canvas/HUD")->activeSelf());

  double shown = TimeWhenBefore([] { return At("Canvas/GameOverPanel")->activeSelf(); }, lost + 5.0);
  EXPECT_NEAR(shown - lost, 1.0, kFrame + 1e-6);
  EXPECT_FALSE(At("Canvas/HUD")->activeSelf());

  RunUntil(lost + 4.0);
  EXPECT_EQ(gm->gameState, GameState::GameOver);
  EXPECT_FALSE(At("Canvas/LevelCompletePanel")->activeSelf());
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
}

// The same run through the headless binary. The trace shows the state, the tower's health, and the panels
// through what they do when shown: the HUD reports the level started, the game-over panel reports it failed
// and fades in.
TEST_F(TowerLossTest, TheHeadlessTraceShowsPlayThenGameOverAtTheSecondHitAndNeverCompleted) {
  const TestFolder dir("tower-loss");
  dir.Write("data/settings.json", R"({"LevelUp": 1})");
  const fs::path trace = dir / "trace.jsonl";
  const GameRun run = RunGame("--headless --seconds 10 --scene test_tower --data-dir " + (dir / "data").string() +
                              " --trace " + trace.string() +
                              " --watch GameManager.gameState --watch TowerController.health --watch CanvasGroup.alpha",
                              dir);
  ASSERT_EQ(run.code, 0) << run.err;

  std::vector<std::pair<double, std::string>> states;
  std::vector<std::pair<double, float>> health;
  std::vector<std::pair<double, std::string>> sdk;
  double fadeIn = -1;
  const ParsedTrace lines = ParsedTrace::Read(trace);
  EXPECT_EQ(lines.Errors(), std::vector<std::string>{});
  for (const nlohmann::json& j : lines.OfKind("sdk")) sdk.emplace_back(j["t"].get<double>(), j["call"].get<std::string>());
  for (const nlohmann::json& j : lines.Watched("CanvasGroup.alpha", "Canvas/GameOverPanel"))
    if (j["value"] == 0 && fadeIn < 0) fadeIn = j["t"].get<double>();
  for (const nlohmann::json& j : lines.Watched("GameManager.gameState"))
    states.emplace_back(j["t"].get<double>(), j["value"].get<std::string>());
  for (const nlohmann::json& j : lines.Watched("TowerController.health"))
    health.emplace_back(j["t"].get<double>(), j["value"].get<float>());
  // The tower comes with the level in the first frame and takes its health in the second.
  if (!health.empty() && health.front().second == 0.0f) health.erase(health.begin());
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].second, "Play");
  EXPECT_EQ(states[1].second, "GameOver");
  ASSERT_EQ(health.size(), 3u);
  EXPECT_FLOAT_EQ(health[0].second, 1.0f);
  EXPECT_FLOAT_EQ(health[1].second, 0.5f);
  EXPECT_FLOAT_EQ(health[2].second, 0.0f);
  EXPECT_DOUBLE_EQ(health[2].first, states[1].first);  // lost in the frame of the second hit
  EXPECT_GT(health[2].first - health[1].first, 0.5);
  const double lost = states[1].first;
  ASSERT_EQ(sdk.size(), 2u) << "levelStarted when the HUD shows, levelFailed when the game-over panel shows";
  EXPECT_EQ(sdk[0].second, "levelStarted");
  EXPECT_LT(sdk[0].first, 0.1);
  EXPECT_EQ(sdk[1].second, "levelFailed");
  EXPECT_NEAR(sdk[1].first - lost, 1.0, 1.0 / 60 + 1e-3);
  EXPECT_GE(fadeIn, sdk[1].first);  // its fade starts with its first animated frame
  EXPECT_LE(fadeIn - sdk[1].first, 1.0 / 60 + 1e-3);
}

}  // namespace
}  // namespace botyard::test
