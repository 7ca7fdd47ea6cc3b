// Rounds of the game through the botyard binary, as a returning player plays them: a won level paid out
// and followed by the next, and a lost level replayed. Read back from the trace: the SDK's notices, the
// settings writes, the scene loads and what the coin counters showed.
#include <algorithm>

#include "tests/headless/ScreensRunFixture.h"

namespace botyard::test {
namespace {

using ScreensRoundTest = ScreensRunTest;

// The level-complete panel's control and the game-over panel's replay control, in pixels at 1080x1920.
const std::pair<int, int> kContinue{540, 400};
const std::pair<int, int> kRetry{540, 740};

TEST_F(ScreensRoundTest, AWonLevelPaysItsCoinsOnceMoreAndTheNextLevelFollows) {
  // The stand-in level counts twelve robots as caught at once, each paying a coin, and is won 2 s in.
  Settings(R"({"LevelUp": 1, "Level": 4, "LevelIndex": 1, "Session": 5, "Coin": 230})");
  ASSERT_TRUE(Start("--scene test_screens_win --seconds 8 --watch UiText.text " + Taps({{4.2, kContinue}})));
  std::vector<std::string> expected{"scene test_screens_win", "levelStarted 4"};
  for (int c = 231; c <= 242; ++c) expected.push_back("Coin=" + std::to_string(c));
  for (const char* line : {"levelCompleted 4", "Level=5", "LevelIndex=0", "Session=6", "LevelUp=1", "Coin=254",
                           "scene test_screens_win", "levelStarted 5"})
    expected.push_back(line);
  std::vector<std::string> story = Story();
  ASSERT_GE(story.size(), expected.size());
  story.resize(expected.size());  // the next round goes on after the reload
  EXPECT_EQ(story, expected);

  // The HUD's counter, frame by frame: the stored total, the twelve gems (all arriving in one frame), and
  // after the reload the paid-out total.
  auto hud = TextsOf("Canvas/HUD/CoinCounter/Text");
  hud.erase(std::remove(hud.begin(), hud.end(), "0"), hud.end());  // the authored text of each fresh scene
  const std::vector<std::string> counted{"230", "242", "254"};
  hud.resize(std::min(hud.size(), counted.size()));
  EXPECT_EQ(hud, counted);
  // The panel's total: shown on opening, then counted up by one twelve times.
  const auto total = TextsOf("Canvas/LevelCompletePanel/TotalCoins/Text");
  auto opened = std::find(total.begin(), total.end(), "242");
  ASSERT_NE(opened, total.end());
  std::vector<std::string> countUp(opened, std::min(opened + 13, total.end()));
  std::vector<std::string> expectedCountUp;
  for (int c = 242; c <= 254; ++c) expectedCountUp.push_back(std::to_string(c));
  EXPECT_EQ(countUp, expectedCountUp);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ScreensRoundTest, ALostLevelIsReportedAndTheReplayPlaysTheSameLevel) {
  // The tower scene: two robots walk into a tower of health 1 and the level is lost.
  Settings(R"({"LevelUp": 1, "Level": 7})");
  ASSERT_TRUE(Start("--scene test_tower --seconds 14 " + Taps({{12.0, kRetry}})));
  const std::vector<std::string> story = Story();
  const std::vector<std::string> expected{"scene test_tower", "levelStarted 7", "levelFailed 7", "scene test_tower",
                                          "levelStarted 7"};
  EXPECT_EQ(story, expected) << "no progress is written for a lost level";
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace botyard::test
