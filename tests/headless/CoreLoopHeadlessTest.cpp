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
#include "tests/support/ParsedTrace.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class CoreLoopHeadlessTest : public ::testing::Test {
 protected:
  // A player who has completed a level goes straight into play.
  CoreLoopHeadlessTest() { dir.Write("data/settings.json", R"({"LevelUp": 1})"); }

  // Runs the test level for 60 s of game time and returns the trace lines.
  ParsedTrace Run(const std::string& input) {
    std::string args = " --headless --seconds 60 --scene test_core_loop --data-dir " + (dir / "data").string() +
                       " --trace " + (dir / "trace.jsonl").string() +
                       " --watch GameManager.gameState --watch Levell.levelHealth";
    if (!input.empty()) args += " --input " + dir.Write("input.jsonl", input);
    const GameRun run = RunGame(args, dir);
    EXPECT_EQ(run.code, 0) << run.err;
    return ParsedTrace::Read(dir / "trace.jsonl");
  }
  static std::vector<json> States(const ParsedTrace& trace) { return trace.Values("GameManager.gameState"); }
  static size_t Logged(const ParsedTrace& trace, const std::string& text) { return trace.Logged(text).size(); }
  static double LastHealth(const ParsedTrace& trace) {
    const auto health = trace.Values("Levell.levelHealth");
    return health.empty() ? -1.0 : health.back().get<double>();
  }

  const TestFolder dir{"coreloop"};
};

TEST_F(CoreLoopHeadlessTest, TappingIntoTheLineOfRobotsCatchesAndMatchesThemAndWinsTheLevel) {
  std::ostringstream taps;
  for (double t = 4.2; t < 40.0; t += 2.0)
    taps << json{{"t", t}, {"pointer", "down"}, {"x", 540}, {"y", 700}} << "\n"
         << json{{"t", t + 0.05}, {"pointer", "up"}, {"x", 540}, {"y", 700}} << "\n";
  const ParsedTrace trace = Run(taps.str());
  EXPECT_EQ(States(trace), (std::vector<json>{"Play", "Completed"}));
  EXPECT_EQ(Logged(trace, RobotFactory::kMatchLog), 2u) << "six yellows, two matches of three";
  EXPECT_EQ(Logged(trace, "play "), 1u);
  EXPECT_EQ(trace.Errors(), std::vector<std::string>{});
  EXPECT_EQ(LastHealth(trace), 1.0) << "no robot got through to the tower";
}

TEST_F(CoreLoopHeadlessTest, NeverThrowingLetsTheRobotsBreakTheTowerAndLosesTheLevel) {
  const ParsedTrace trace = Run("");
  EXPECT_EQ(States(trace), (std::vector<json>{"Play", "GameOver"}));
  EXPECT_EQ(Logged(trace, RobotFactory::kMatchLog), 0u);
  EXPECT_LE(LastHealth(trace), 0.0) << "lost by the towers' health";
}

}  // namespace
}  // namespace botyard::test
