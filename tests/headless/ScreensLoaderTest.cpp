// The game as it starts: the botyard binary opens the loading scene, and the game scene takes over once
// the background load stands at 0.9 and the publisher SDK is ready, in either order. An SDK that never
// answers costs the player the bounded wait ("SdkWaitSeconds", 5 s unless the settings say otherwise).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60;

class ScreensLoaderTest : public ::testing::Test {
 protected:
  ScreensLoaderTest() {
    dir = fs::temp_directory_path() /
          ("botyard-screens-loader-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  ~ScreensLoaderTest() override { fs::remove_all(dir); }

  // Starts the game from the first scene of the shipped content; true when it exited cleanly.
  bool Start(const std::string& args) {
    const std::string cmd = std::string(BOTYARD_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --trace " + (dir / "trace.jsonl").string() + " --watch UiImage.fillAmount " + args +
                            " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Game times of the scene loads of `name`.
  std::vector<double> SceneLoads(const std::string& name) const {
    std::vector<double> out;
    for (auto& j : trace)
      if (j["kind"] == "scene" && j["name"] == name) out.push_back(j["t"]);
    return out;
  }
  // When the loading bar first stood full, or -1.
  double BarFull() const {
    for (auto& j : trace)
      if (j["kind"] == "watch" && j["object"] == "Canvas/LoadingBar/Fill" && j["value"].get<double>() >= 1.0)
        return j["t"];
    return -1;
  }
  double SdkReady() const {
    for (auto& j : trace)
      if (j["kind"] == "sdk" && j["call"] == "ready") return j["t"];
    return -1;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& j : trace)
      if (j["kind"] == "log" && j["level"] == "error") out.push_back(j["text"]);
    return out;
  }

  fs::path dir;
  std::vector<nlohmann::json> trace;
};

TEST_F(ScreensLoaderTest, AReadySdkLetsTheGameInAsSoonAsTheLoadIsDone) {
  ASSERT_TRUE(Start("--seconds 2"));
  ASSERT_EQ(SceneLoads("loading").size(), 1u);
  ASSERT_EQ(SceneLoads("game").size(), 1u);
  EXPECT_GE(SceneLoads("game")[0], SdkReady());
  EXPECT_LT(SceneLoads("game")[0], 1.0);
  // The bar never stood full while the game waited: it went in on the frame the load was done.
  EXPECT_LT(BarFull(), 0.0);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScreensLoaderTest, ALateSdkHoldsTheFullBarUntilItIsReady) {
  ASSERT_TRUE(Start("--seconds 4 --sdk-ready 2.5"));
  ASSERT_EQ(SceneLoads("game").size(), 1u);
  EXPECT_GT(BarFull(), 0.0);
  EXPECT_LT(BarFull(), 1.0);
  EXPECT_NEAR(SdkReady(), 2.5, kFrame + 1e-3);
  EXPECT_NEAR(SceneLoads("game")[0], SdkReady(), 1e-9);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScreensLoaderTest, AnSdkThatNeverAnswersCostsTheBoundedWaitAndAnError) {
  ASSERT_TRUE(Start("--seconds 8 --sdk-ready never"));
  ASSERT_EQ(SceneLoads("game").size(), 1u);
  EXPECT_NEAR(SceneLoads("game")[0] - BarFull(), 5.0, kFrame + 1e-3);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("SDK"), std::string::npos);
}

TEST_F(ScreensLoaderTest, TheWaitComesFromTheSettingsStore) {
  std::ofstream(dir / "data/settings.json") << R"({"SdkWaitSeconds": 1})";
  ASSERT_TRUE(Start("--seconds 4 --sdk-ready never"));
  ASSERT_EQ(SceneLoads("game").size(), 1u);
  EXPECT_NEAR(SceneLoads("game")[0] - BarFull(), 1.0, kFrame + 1e-3);
}

}  // namespace
}  // namespace botyard::test
