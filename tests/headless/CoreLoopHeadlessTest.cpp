// What a player would recognise, through the game binary: on the test level six yellow robots walk down
// the hook's line. Tapping every two seconds throws the hook into them, three of a colour are matched and
// the level is won; never touching the screen lets them reach the tower, which loses the level.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "grid/RobotFactory.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CoreLoopHeadlessTest : public ::testing::Test {
 protected:
  // A player who has completed a level goes straight into play.
  CoreLoopHeadlessTest() { dir.Write("data/settings.json", R"({"LevelUp": 1})"); }

  // Runs the test level for 60 s of game time and returns the trace lines.
  std::vector<json> Run(const std::string& input) {
    std::string args = " --headless --seconds 60 --scene test_core_loop --data-dir " + (dir / "data").string() +
                       " --trace " + (dir / "trace.jsonl").string() +
                       " --watch GameManager.gameState --watch Levell.levelHealth";
    if (!input.empty()) args += " --input " + dir.Write("input.jsonl", input);
    const GameRun run = RunGame(args, dir);
    EXPECT_EQ(run.code, 0) << run.err;
    return ReadJsonLines(dir / "trace.jsonl");
  }
  static std::vector<std::string> States(const std::vector<json>& trace) {
    std::vector<std::string> out;
    for (auto& l : trace)
      if (l.value("field", "") == "GameManager.gameState") out.push_back(l["value"].get<std::string>());
    return out;
  }
  static int Logged(const std::vector<json>& trace, const std::string& text) {
    int n = 0;
    for (auto& l : trace) n += l.value("kind", "") == "log" && l.value("text", "") == text;
    return n;
  }
  static double LastHealth(const std::vector<json>& trace) {
    double health = -1.0;
    for (auto& l : trace)
      if (l.value("field", "") == "Levell.levelHealth") health = l["value"].get<double>();
    return health;
  }
  static std::vector<std::string> Errors(const std::vector<json>& trace) {
    std::vector<std::string> out;
    for (auto& l : trace)
      if (l.value("kind", "") == "log" && l.value("level", "") == "error") out.push_back(l["text"]);
    return out;
  }

  const TestFolder dir{"coreloop"};
};

TEST_F(CoreLoopHeadlessTest, TappingIntoTheLineOfRobotsCatchesAndMatchesThemAndWinsTheLevel) {
  std::ostringstream taps;
  for (double t = 4.2; t < 40.0; t += 2.0)
    taps << json{{"t", t}, {"pointer", "down"}, {"x", 540}, {"y", 700}} << "\n"
         << json{{"t", t + 0.05}, {"pointer", "up"}, {"x", 540}, {"y", 700}} << "\n";
  std::vector<json> trace = Run(taps.str());
  EXPECT_EQ(States(trace), (std::vector<std::string>{"Play", "Completed"}));
  EXPECT_EQ(Logged(trace, RobotFactory::kMatchLog), 2) << "six yellows, two matches of three";
  EXPECT_EQ(Logged(trace, "play "), 1);
  EXPECT_TRUE(Errors(trace).empty()) << Errors(trace).front();
  EXPECT_EQ(LastHealth(trace), 1.0) << "no robot got through to the tower";
}

TEST_F(CoreLoopHeadlessTest, NeverThrowingLetsTheRobotsBreakTheTowerAndLosesTheLevel) {
  std::vector<json> trace = Run("");
  EXPECT_EQ(States(trace), (std::vector<std::string>{"Play", "GameOver"}));
  EXPECT_EQ(Logged(trace, RobotFactory::kMatchLog), 0);
  EXPECT_LE(LastHealth(trace), 0.0) << "lost by the towers' health";
}

}  // namespace
}  // namespace botyard::test
