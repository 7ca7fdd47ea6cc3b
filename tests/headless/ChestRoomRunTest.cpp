// A bonus round through the botyard binary, as a player plays it: the won bonus level pays out, the chest
// room follows, three chests, a free grant of keys, three more chests, and "no thanks". Read back from the
// trace: the SDK's notices, the settings writes (every prize stored as it is revealed) and what the room's
// counter showed.
#include <algorithm>

#include "tests/headless/ScreensRunFixture.h"

namespace botyard::test {
namespace {

using ChestRoomRunTest = ScreensRunTest;

// In pixels at 1080x1920, y up: the level-complete control, chests by row and column, the two controls.
const std::pair<int, int> kContinue{540, 400};
std::pair<int, int> ChestAt(int row, int column) { return {540 + 330 * (column - 1), 1320 - 320 * row}; }
const std::pair<int, int> kMoreKeys{540, 350};
const std::pair<int, int> kNoThanks{540, 170};

TEST_F(ChestRoomRunTest, AWonBonusLevelLeadsToTheChestRoomWhosePrizesAreKept) {
  // Session 3 is a bonus level; the stand-in level is won 2 s in with twelve coins.
  Settings(R"({"LevelUp": 1, "Level": 2, "LevelIndex": 1, "Session": 3, "Coin": 230})");
  ASSERT_TRUE(Start("--scene test_screens_chests --seed 5 --seconds 16 --watch UiText.text " +
                    Taps({{4.2, kContinue},
                          {8.0, ChestAt(0, 0)}, {8.7, ChestAt(0, 1)}, {9.4, ChestAt(0, 2)},
                          {11.0, kMoreKeys},
                          {11.8, ChestAt(1, 0)}, {12.5, ChestAt(1, 1)}, {13.2, ChestAt(1, 2)},
                          {15.0, kNoThanks}})));
  std::vector<std::string> story = Story();
  // Up to the payout: a bonus level is reported like any other and does not count as a regular level.
  std::vector<std::string> expected{"scene test_screens_chests", "SkinIndex=0", "levelStarted 2"};
  for (int c = 231; c <= 242; ++c) expected.push_back("Coin=" + std::to_string(c));
  for (const char* line : {"levelCompleted 2", "Session=4", "LevelUp=1", "Coin=254"}) expected.push_back(line);
  ASSERT_GE(story.size(), expected.size() + 9);
  EXPECT_EQ(std::vector<std::string>(story.begin(), story.begin() + long(expected.size())), expected);

  // Then the room: six prizes, each stored as it is revealed — coins, or the skin of the one best prize —
  // and leaving, which stores "Key" = 0 and reloads for the next level.
  std::vector<std::string> room(story.begin() + long(expected.size()), story.begin() + long(expected.size()) + 9);
  int coins = 254;
  int skins = 0;
  for (int i = 0; i < 6; ++i) {
    const std::string& line = room[size_t(i)];
    if (line.rfind("SkinOwned=", 0) == 0) {
      EXPECT_EQ(line, "SkinOwned=3") << "the best prize unlocks the second skin";
      ++skins;
      continue;
    }
    ASSERT_EQ(line.rfind("Coin=", 0), 0u) << line;
    const int now = std::stoi(line.substr(5));
    EXPECT_GE(now - coins, 20) << line;
    EXPECT_LE(now - coins, 100) << line;
    coins = now;
  }
  EXPECT_EQ(skins, 1);
  EXPECT_EQ(room[6], "Key=0");
  EXPECT_EQ(room[7], "scene test_screens_chests");
  EXPECT_EQ(room[8], "SkinIndex=0");

  // The room's counter opened on the paid-out total; the player left before the last prizes' coins landed,
  // and the next round's HUD still starts from the total with every prize in it.
  const auto counter = TextsOf("Canvas/ChestPanel/CoinCounter/Text");
  EXPECT_NE(std::find(counter.begin(), counter.end(), "254"), counter.end());
  const auto hud = TextsOf("Canvas/HUD/CoinCounter/Text");
  EXPECT_NE(std::find(hud.begin(), hud.end(), std::to_string(coins)), hud.end());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace botyard::test
