// Generated levels through the binary: --dump-level prints the level the generator builds, --level N plays it.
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
  FILE* pipe = popen((std::string(BOTYARD_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {-1, ""};
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(GeneratedLevelRunTest, DumpLevelPrintsTheGeneratorsLevelAsContent) {
  auto [code, out] = Output("--dump-level 137");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(out, LevelGenerator::Build(137).dump(1) + "\n");
  const nlohmann::json level = nlohmann::json::parse(out, nullptr, false);
  ASSERT_TRUE(level.is_object());
  EXPECT_EQ(level["components"][0]["type"], "Levell");

  for (const char* bad : {"--dump-level 12", "--dump-level 0", "--dump-level x", "--dump-level 1000000"})
    EXPECT_EQ(Output(bad).first, 2) << bad;
}

TEST(GeneratedLevelRunTest, ALevelNumberPlaysTheGeneratedLevelOrTheHandMadeOne) {
  const TestFolder dir("generated-run");
  const struct {
    const char* level;
    const char* played;
  } cases[] = {{"137", "Level137"}, {"13", "Level13"}, {"5", "Level5"}};
  for (const auto& c : cases) {
    const std::string result = (dir / (std::string(c.level) + ".json")).string();
    GameRun r = RunGame("--headless --level " + std::string(c.level) +
                            " --autoplay expert --until-end --seconds 400 --seed 2 --result " + result,
                        dir);
    ASSERT_EQ(r.code, 0) << c.level << ": " << r.err;
    const nlohmann::json outcome = ReadJson(result);
    EXPECT_EQ(outcome["level"], c.played);
    EXPECT_THAT(outcome["outcome"].get<std::string>(), ::testing::AnyOf("win", "loss")) << c.level << " ended";
  }
  EXPECT_EQ(RunGame("--headless --frames 1 --level 0", dir).code, 2);
  EXPECT_EQ(RunGame("--headless --frames 1 --level 99999999", dir).code, 2);
}

}  // namespace
}  // namespace botyard::test
