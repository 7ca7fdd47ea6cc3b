// The game as it starts: the botyard binary opens the loading scene, and the game scene takes over once
// the background load stands at 0.9 and the publisher SDK is ready, in either order. An SDK that never
// answers costs the player the bounded wait ("SdkWaitSeconds", 5 s unless the settings say otherwise).
#include "tests/headless/ScreensRunFixture.h"

namespace botyard::test {
namespace {

using ScreensLoaderTest = ScreensRunTest;
constexpr double kFrame = kRunFrame;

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

// A returning player who opens the game goes straight into play, as on every load once a level is won; a tap
// where the home panel's PLAY would be changes nothing.
TEST_F(ScreensLoaderTest, AReturningPlayerOpeningTheGameGoesStraightIntoPlay) {
  Settings(R"({"LevelUp": 1, "Level": 4, "LevelIndex": 3, "Session": 5})");
  ASSERT_TRUE(Start("--seconds 6 --watch GameManager.gameState " + Taps({{4.0, {540, 560}}})));
  ASSERT_EQ(SceneLoads("game").size(), 1u);
  double play = -1;
  for (auto& j : trace.Watched("GameManager.gameState"))
    if (j["value"] == "Play" && play < 0) play = j["t"];
  EXPECT_GE(play, SceneLoads("game")[0]);
  EXPECT_LE(play, SceneLoads("game")[0] + 2 * kFrame) << "play begins with the game scene";
  const std::vector<std::string> story = Story();
  EXPECT_EQ(std::count(story.begin(), story.end(), "levelStarted 4"), 1);
}

}  // namespace
}  // namespace botyard::test
