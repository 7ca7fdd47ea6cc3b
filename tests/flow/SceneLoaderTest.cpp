// The start-up loader: the next scene replaces the loading scene once the background load has come to 0.9
// and the publisher SDK is ready, in either order; an SDK that never answers delays the game by a bounded
// wait only.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/SceneLoader.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/services/Publisher.h"
#include "platform/ui/UiImage.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;

class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    Log::SetStderr(false);
    root = fs::temp_directory_path() /
           ("botyard-loader-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "content/scenes");
    fs::create_directories(root / "content/templates");
    fs::create_directories(root / "data");
    Write("content/build.json", R"({"scenes": ["boot", "next"]})");
    Write("content/scenes/boot.json", R"({"objects": [
      {"name": "Bar", "components": [{"type": "UiImage", "imageType": "Filled", "fillAmount": 0}]},
      {"name": "Loader", "components": [{"type": "SceneLoader", "loadingSlider": "Bar"}]}]})");
    Write("content/scenes/next.json", R"({"objects": [{"name": "Arrived", "components": []}]})");
    // Enough files that the background load takes several frames.
    for (int i = 0; i < 24; ++i)
      Write("content/templates/Part" + std::to_string(i) + ".json", R"({"name": "Part", "components": []})");
    std::string error;
    DataFolder::Set((root / "data").string(), &error);
    sink = Log::AddSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors.push_back(text);
    });
  }
  ~SceneLoaderTest() override {
    engine.reset();
    Publisher::SetReadyDelay(0.0);
    Log::SetStderr(true);
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

  // Boots the loading scene with the SDK ready after `sdkReady` seconds (nullopt: never) and, when given,
  // the SDK wait setting.
  void Boot(std::optional<double> sdkReady, std::optional<int> sdkWait = std::nullopt) {
    Publisher::SetReadyDelay(sdkReady);
    engine = std::make_unique<Engine>(EngineOptions{.contentFolder = (root / "content").string()});
    if (sdkWait) Settings::SetInt(SceneLoader::kSdkWaitKey, *sdkWait);
    ASSERT_TRUE(engine->LoadSceneNow("boot"));
    bar = Engine::Find("Bar")->GetComponent<UiImage>();
  }
  bool Arrived() const { return engine->ActiveSceneName() == "next"; }
  // Ticks until the next scene is active (at most `limit` s), noting the bar after every frame before.
  double RunToArrival(double limit) {
    const double end = Time::time + limit;
    while (!Arrived() && Time::time < end) {
      engine->Tick(kFrame);
      if (!Arrived()) fills.push_back(bar.Get() ? bar->fillAmount : -1.0f);
    }
    return Arrived() ? Time::time : -1.0;
  }
  // Game time at which the load first stood at 0.9 (the bar full) while still waiting.
  double FullSince() const {
    for (size_t i = 0; i < fills.size(); ++i)
      if (fills[i] >= 1.0f) return double(i + 1) * kFrame;
    return -1.0;
  }

  fs::path root;
  std::unique_ptr<Engine> engine;
  Ref<UiImage> bar;
  std::vector<float> fills;
  std::vector<std::string> errors;
  Subscription sink;
};

TEST_F(SceneLoaderTest, AReadySdkLetsTheSceneInOnTheFrameTheLoadReachesItsHold) {
  Boot(0.0);
  const double at = RunToArrival(5.0);
  ASSERT_GT(at, 0.0);
  ASSERT_GE(fills.size(), 4u) << "the load should take several frames";
  // The bar grew frame by frame, never reached full while the scene was still loading, then the scene came.
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
  EXPECT_LT(fills.back(), 1.0f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneLoaderTest, ALateSdkKeepsAFullBarUntilItIsReady) {
  Boot(1.5);
  const double at = RunToArrival(5.0);
  ASSERT_GT(FullSince(), 0.0);
  EXPECT_LT(FullSince(), 1.0) << "the load itself is quick";
  for (size_t i = size_t(FullSince() / kFrame); i < fills.size(); ++i) ASSERT_EQ(fills[i], 1.0f);
  EXPECT_NEAR(at, 1.5, kFrame + 1e-6);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoaderTest, TheSdkIsStartedWithItsListenerFirstWhenTheLoaderIsCreated) {
  Boot(0.0);
  std::ifstream in(root / "data/analytics.jsonl");
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) calls.push_back(nlohmann::json::parse(line)["call"]);
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "setReadyListener");
  EXPECT_EQ(calls[1], "initialize");
}

TEST_F(SceneLoaderTest, AnSdkThatNeverAnswersDelaysTheGameByTheBoundedWaitOnly) {
  struct Case {
    std::optional<int> setting;
    double wait;
  };
  for (Case c : {Case{std::nullopt, 5.0}, Case{2, 2.0}, Case{0, 0.0}}) {
    SCOPED_TRACE(c.wait);
    fills.clear();
    errors.clear();
    Boot(std::nullopt, c.setting);
    const double at = RunToArrival(20.0);
    ASSERT_GT(at, 0.0);
    const double full = c.wait > 0 ? FullSince() : at;
    EXPECT_NEAR(at - full, c.wait, 2 * kFrame);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SDK"), std::string::npos) << errors[0];
  }
}

TEST_F(SceneLoaderTest, ANegativeWaitKeepsWaitingForTheSdkAsLongAsItTakes) {
  Boot(std::nullopt, -1);
  EXPECT_LT(RunToArrival(30.0), 0.0);
  EXPECT_EQ(fills.back(), 1.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneLoaderTest, AnSdkThatAnswersAfterTheWaitFindsTheLoaderGone) {
  Boot(3.0, 1);
  const double at = RunToArrival(10.0);
  EXPECT_NEAR(at - FullSince(), 1.0, 2 * kFrame);
  for (int i = 0; i < 240; ++i) engine->Tick(kFrame);  // the late ready report must be harmless
  EXPECT_TRUE(Arrived());
  EXPECT_TRUE(Publisher::Get().IsReady());
}

}  // namespace
}  // namespace botyard::test
