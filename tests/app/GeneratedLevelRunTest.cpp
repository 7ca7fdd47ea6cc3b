// Generated levels through the binary: --dump-level prints the level the game plays, --level N plays it.
#include <cstdio>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "levelgen/LevelGenerator.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// The binary's stdout and exit code.
std::pair<int, std::string> Output(const std::string& args) {
  std::string out;
  // The shell splits `args` into words, and dropping stderr keeps messages out of the JSON the
  // callers parse.
  FILE* pipe = popen((std::string(BOTYARD_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {-1, ""};
  char buffer[4096];
  // Reads to the end before pclose, so the binary can finish writing and its exit code is its own.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  // A run ended by a signal has no exit code; -1 keeps it from matching an expected 0 or 2.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  // With exceptions off, a missing or malformed file gives a discarded value, for which
  // is_object() is false; the choice between shipped file and generator rests on that.
  return nlohmann::json::parse(in, nullptr, false);
}

// The level as the game plays it: the shipped tuned file, or the level it repeats under its own name past the
// baked ones; --candidate asks for the generator's own candidate.
TEST(GeneratedLevelRunTest, DumpLevelPrintsTheLevelTheGamePlaysAsContent) {
  auto dumped = [](const std::string& args) {
    auto [code, out] = Output(args);
    EXPECT_EQ(code, 0) << args;
    return nlohmann::json::parse(out, nullptr, false);
  };
  const nlohmann::json shipped = ReadJson(kShippedContent + "/levels/generated/Level137.json");
  const nlohmann::json level = dumped("--dump-level 137");
  EXPECT_EQ(level, shipped.is_object() ? shipped : LevelGenerator::Build(137));
  ASSERT_TRUE(level.is_object());
  EXPECT_EQ(level["components"][0]["type"], "Levell");
  EXPECT_EQ(dumped("--dump-level 137 --candidate 2"), LevelGenerator::Build(137, 2));

  nlohmann::json repeat = dumped("--dump-level 241");
  nlohmann::json original = dumped("--dump-level 161");
  EXPECT_THAT(repeat.value("comment", ""), ::testing::StartsWith("Level 241 repeats level 161. "));
  // The comment names the repeated level and so differs by design; once it is gone from both,
  // everything else must be equal.
  repeat.erase("comment");
  original.erase("comment");
  EXPECT_EQ(repeat, original);

  for (const char* bad : {"--dump-level 12", "--dump-level 0", "--dump-level x", "--dump-level 1000000",
                          "--dump-level 137 --candidate -1"})
    EXPECT_EQ(Output(bad).first, 2) << bad;
}

TEST(GeneratedLevelRunTest, ALevelNumberPlaysTheGeneratedLevelOrTheHandMadeOne) {
  const TestFolder dir("generated-run");
  const struct {
    const char* level;
    const char* played;
  } cases[] = {{"137", "Level137"}, {"13", "Level13"}, {"5", "Level5"}};
  for (const auto& c : cases) {
    // A result file for each case, so a run that writes none cannot pass on the result of the one
    // before.
    const std::string result = (dir / (std::string(c.level) + ".json")).string();
    // The fixed seed keeps the run repeatable. Win and loss both pass below, since the test asks
    // which level was played and that it ended, not how well.
    GameRun r = RunGame("--headless --level " + std::string(c.level) +
                            " --autoplay expert --until-end --seconds 400 --seed 2 --result " + result,
                        dir);
    ASSERT_EQ(r.code, 0) << c.level << ": " << r.err;
    const nlohmann::json outcome = ReadJson(result);
    EXPECT_EQ(outcome["level"], c.played);
    EXPECT_THAT(outcome["outcome"].get<std::string>(), ::testing::AnyOf("win", "loss")) << c.level << " ended";
  }
  // Numbers outside the levels must be refused with exit code 2; a single frame keeps the run
  // short if one is accepted after all.
  EXPECT_EQ(RunGame("--headless --frames 1 --level 0", dir).code, 2);
  EXPECT_EQ(RunGame("--headless --frames 1 --level 99999999", dir).code, 2);
}

}  // namespace
}  // namespace botyard::test
