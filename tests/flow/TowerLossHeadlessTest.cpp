// The check a player would recognise: two robots walk a path into a tower of health 1. The first hit halves
// it, the second breaks it and loses the level at once; a second later the HUD goes and the game-over panel
// comes; the win that the last robot scheduled as it left the list never comes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "grid/TowerController.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Settings.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class TowerLossTest : public ::testing::Test {
 protected:
  // The game writes its save file and analytics into the data folder: give the run a folder of its own.
  TowerLossTest() : previousDataDir(DataFolder::Path()) {
    Log::SetStderr(false);
    DataFolder::Set(dataDir.string(), nullptr);
  }
  ~TowerLossTest() override {
    Log::SetStderr(true);
    // Hand the folder back as it was; with none before, ours stays so later writers find a folder.
    if (!previousDataDir.empty() && previousDataDir != dataDir.string() && DataFolder::Set(previousDataDir, nullptr)) {
      std::error_code ec;
      fs::remove_all(dataDir, ec);
    }
  }

  static SceneObject* CanvasChild(const std::string& name) {
    for (auto& root : Engine::Get().Roots())
      if (root->name == "Canvas") return root->FindChild(name);
    return nullptr;
  }
  template <class F>
  double TimeWhen(F done, double limit) {
    while (!done() && Time::time < limit) engine.Tick(kFrame);
    return done() ? Time::time : -1.0;
  }

  std::string previousDataDir;
  fs::path dataDir = fs::temp_directory_path() / ("botyard_tower_loss_data_" + std::to_string(::getpid()));
  std::vector<std::string> errors;
  Subscription sink = Log::AddSink([this](LogLevel l, const std::string& t) {
    if (l == LogLevel::Error) errors.push_back(t);
  });
  Engine engine{EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR}};
};

TEST_F(TowerLossTest, TheSecondRobotBreaksTheTowerAndTheGameOverPanelFollowsOneSecondLater) {
  Settings::SetInt("LevelUp", 1);
  ASSERT_TRUE(engine.LoadSceneNow("test_tower"));
  engine.Tick(kFrame);
  EXPECT_THAT(errors, ::testing::IsEmpty());
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gameState, GameState::Play);
  auto* tower = Engine::FindObjectOfType<TowerController>();
  ASSERT_NE(tower, nullptr);
  engine.Tick(kFrame);  // the level came in the first frame; its tower takes its health in the second
  ASSERT_FLOAT_EQ(tower->health, 1.0f);

  double firstHit = TimeWhen([&] { return tower->health < 1.0f; }, 20.0);
  ASSERT_GT(firstHit, 0.0);
  EXPECT_FLOAT_EQ(tower->health, 0.5f);
  EXPECT_EQ(gm->gameState, GameState::Play);
  EXPECT_TRUE(tower->healthbar->activeSelf());

  double lost = TimeWhen([&] { return gm->gameState != GameState::Play; }, 20.0);
  ASSERT_GT(lost, firstHit);
  EXPECT_EQ(gm->gameState, GameState::GameOver);
  EXPECT_FALSE(tower->gameObject()->activeSelf());
  EXPECT_TRUE(CanvasChild("HUD")->activeSelf());

  double shown = TimeWhen([] { return CanvasChild("GameOverPanel")->activeSelf(); }, lost + 5.0);
  EXPECT_NEAR(shown - lost, 1.0, kFrame + 1e-6);
  EXPECT_FALSE(CanvasChild("HUD")->activeSelf());

  while (Time::time < lost + 4.0) engine.Tick(kFrame);
  EXPECT_EQ(gm->gameState, GameState::GameOver);
  EXPECT_FALSE(CanvasChild("LevelCompletePanel")->activeSelf());
  EXPECT_THAT(errors, ::testing::IsEmpty());
}

// The same run through the headless binary. The trace shows the state, the tower's health, and the panels
// through what they do when shown: the HUD reports the level started, the game-over panel reports it failed
// and fades in.
TEST_F(TowerLossTest, TheHeadlessTraceShowsPlayThenGameOverAtTheSecondHitAndNeverCompleted) {
  fs::path dir = fs::temp_directory_path() / ("botyard_tower_loss_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "settings.json") << R"({"LevelUp": 1})";
  fs::path trace = dir / "trace.jsonl";
  std::string cmd = std::string(BOTYARD_BINARY) + " --headless --seconds 10 --scene test_tower --data-dir " +
                    dir.string() + " --trace " + trace.string() +
                    " --watch GameManager.gameState --watch TowerController.health --watch CanvasGroup.alpha 2>" + (dir / "stderr").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  std::vector<std::pair<double, std::string>> states;
  std::vector<std::pair<double, float>> health;
  std::vector<std::pair<double, std::string>> sdk;
  double fadeIn = -1;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.value("kind", "") == "log" && j.value("level", "") == "error") ADD_FAILURE() << line;
    if (j.value("kind", "") == "sdk") sdk.emplace_back(j["t"].get<double>(), j["call"].get<std::string>());
    if (j.value("kind", "") != "watch") continue;
    if (j["field"] == "CanvasGroup.alpha" && j["object"] == "Canvas/GameOverPanel" && j["value"] == 0 && fadeIn < 0)
      fadeIn = j["t"].get<double>();
    if (j["field"] == "GameManager.gameState") states.emplace_back(j["t"].get<double>(), j["value"].get<std::string>());
    if (j["field"] == "TowerController.health") health.emplace_back(j["t"].get<double>(), j["value"].get<float>());
  }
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
  fs::remove_all(dir);
}

}  // namespace
}  // namespace botyard::test
