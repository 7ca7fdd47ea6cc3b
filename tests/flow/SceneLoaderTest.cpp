// The start-up loader: the next scene replaces the loading scene once the background load has come to 0.9
// and the publisher SDK is ready, in either order; an SDK that never answers delays the game by a bounded
// wait only.
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/SceneLoader.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/services/Publisher.h"
#include "platform/ui/UiImage.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
class SceneLoaderTest : public HarnessTest {
 protected:
  SceneLoaderTest() : HarnessTest({.dataFolder = true, .startEngine = false}) {
    options.content = (root / "content").string();
    Write("content/build.json", R"({"scenes": ["boot", "next"]})");
    Write("content/scenes/boot.json", R"({"objects": [
      {"name": "Bar", "components": [{"type": "UiImage", "imageType": "Filled", "fillAmount": 0}]},
      {"name": "Loader", "components": [{"type": "SceneLoader", "loadingSlider": "Bar"}]}]})");
    Write("content/scenes/next.json", R"({"objects": [{"name": "Arrived", "components": []}]})");
    // Enough files that the background load takes several frames.
    for (int i = 0; i < 24; ++i)
      Write("content/templates/Part" + std::to_string(i) + ".json", R"({"name": "Part", "components": []})");
  }
  ~SceneLoaderTest() override {
    engine.reset();
    Publisher::SetReadyDelay(0.0);
  }
  void Write(const std::string& file, const std::string& text) { root.Write(file, text); }

  // Boots the loading scene with the SDK ready after `sdkReady` seconds (nullopt: never) and, when given,
  // the SDK wait setting.
  void Boot(std::optional<double> sdkReady, std::optional<int> sdkWait = std::nullopt) {
    Publisher::SetReadyDelay(sdkReady);
    StartEngine();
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

  const TestFolder root{"loader"};
  Ref<UiImage> bar;
  std::vector<float> fills;
};

TEST_F(SceneLoaderTest, AReadySdkLetsTheSceneInOnTheFrameTheLoadReachesItsHold) {
  Boot(0.0);
  const double at = RunToArrival(5.0);
  ASSERT_GT(at, 0.0);
  ASSERT_GE(fills.size(), 4u) << "the load should take several frames";
  // The bar grew frame by frame, never reached full while the scene was still loading, then the scene came.
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
  EXPECT_LT(fills.back(), 1.0f);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SceneLoaderTest, ALateSdkKeepsAFullBarUntilItIsReady) {
  Boot(1.5);
  const double at = RunToArrival(5.0);
  ASSERT_GT(FullSince(), 0.0);
  EXPECT_LT(FullSince(), 1.0) << "the load itself is quick";
  for (size_t i = size_t(FullSince() / kFrame); i < fills.size(); ++i) ASSERT_EQ(fills[i], 1.0f);
  EXPECT_NEAR(at, 1.5, kFrame + 1e-6);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SceneLoaderTest, TheSdkIsStartedWithItsListenerFirstWhenTheLoaderIsCreated) {
  Boot(0.0);
  std::ifstream in(DataDir() / "analytics.jsonl");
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
    log.Clear();
    Boot(std::nullopt, c.setting);
    const double at = RunToArrival(20.0);
    ASSERT_GT(at, 0.0);
    const double full = c.wait > 0 ? FullSince() : at;
    EXPECT_NEAR(at - full, c.wait, 2 * kFrame);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("SDK"), std::string::npos) << Errors()[0];
  }
}

TEST_F(SceneLoaderTest, ANegativeWaitKeepsWaitingForTheSdkAsLongAsItTakes) {
  Boot(std::nullopt, -1);
  EXPECT_LT(RunToArrival(30.0), 0.0);
  EXPECT_EQ(fills.back(), 1.0f);
  EXPECT_TRUE(Errors().empty());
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
