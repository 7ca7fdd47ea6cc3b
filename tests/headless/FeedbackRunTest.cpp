// What a player hears and feels in a won and in a lost round, read back from the binary's trace.
#include <fstream>
#include <set>

#include "tests/headless/ScreensRunFixture.h"

namespace botyard::test {
namespace {

class FeedbackRunTest : public ScreensRunTest {
 protected:
  std::set<std::string> Heard(const std::string& kind, const char* field) const {
    std::set<std::string> out;
    for (auto& j : trace.OfKind(kind))
      if (j.contains(field) && j[field].is_string()) out.insert(j[field].get<std::string>());
    return out;
  }
  // A throw straight ahead every 2 s, a little to either side: enough to win the first level.
  std::string Throws() {
    std::ofstream out(dir / "input.jsonl");
    int k = 0;
    for (double t = 1.5; t < 60; t += 2.0, ++k) {
      out << nlohmann::json{{"t", t}, {"pointer", "down"}, {"x", 540}, {"y", 900}} << "\n";
      out << nlohmann::json{{"t", t + 0.05}, {"pointer", "move"}, {"x", k % 2 ? 560 : 520}, {"y", 900}} << "\n";
      out << nlohmann::json{{"t", t + 0.1}, {"pointer", "up"}} << "\n";
    }
    return "--input " + (dir / "input.jsonl").string();
  }
};

TEST_F(FeedbackRunTest, AWonRoundSoundsItsMomentsAndTapsLightly) {
  Settings(R"({"LevelUp": 1})");
  ASSERT_TRUE(Start("--scene game --seed 1 --seconds 45 " + Throws()));
  const std::set<std::string> sounds = Heard("sound", "name");
  for (const char* s : {"throw", "catch", "park", "match", "pop", "coin", "win"})
    EXPECT_TRUE(sounds.count(s)) << s;
  EXPECT_FALSE(sounds.count("loss"));
  EXPECT_EQ(Heard("music", "name"), (std::set<std::string>{"music_play", "music_menu"}));
  const std::set<std::string> haptics = Heard("haptic", "preset");
  EXPECT_TRUE(haptics.count("light")) << "catches and landing coins";
  EXPECT_TRUE(haptics.count("medium")) << "a match";
  EXPECT_FALSE(haptics.count("heavy"));
}

TEST_F(FeedbackRunTest, ALostRoundSoundsTheTowerAndTheLossAndHitsHard) {
  // Nobody plays: the robots of the first level walk into its tower until it falls.
  Settings(R"({"LevelUp": 1})");
  ASSERT_TRUE(Start("--scene game --seed 1 --seconds 50"));
  const std::set<std::string> sounds = Heard("sound", "name");
  for (const char* s : {"tower_hit", "tower_break", "loss"}) EXPECT_TRUE(sounds.count(s)) << s;
  EXPECT_FALSE(sounds.count("win"));
  EXPECT_TRUE(Heard("haptic", "preset").count("heavy"));
}

}  // namespace
}  // namespace botyard::test
