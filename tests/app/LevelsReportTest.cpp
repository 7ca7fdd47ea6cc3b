// `botyard --levels-report` through the binary on a one-level copy of the shipped content: the outputs are
// checked before the first run, and the runs at once are capped at the processors the process may use.
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class LevelsReportTest : public ::testing::Test {
 protected:
  LevelsReportTest() {
    fs::copy(BOTYARD_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    nlohmann::json game = nlohmann::json::parse(ReadFile(content / "scenes" / "game.json"));
    for (auto& object : game["objects"])
      for (auto& component : object["components"])
        if (component["type"] == "LevelManager") {
          component["levels"] = {"Level1"};
          component["bonusLevels"] = nlohmann::json::array();
          component["hasBonusLevel"] = false;
        }
    std::ofstream(content / "scenes" / "game.json") << game.dump(1);
  }
  // Five short runs: one level, every skill, one seed, five game seconds each.
  GameRun Report(const std::string& args) {
    return RunGame("--levels-report --runs 1 --seconds 5 --content " + content.string() + " " + args, dir);
  }
  const TestFolder dir{"levels-report"};
  const fs::path content = dir / "content";
};

// An output that cannot be written is one clear line and exit 2 before any run, not a failure at the end.
TEST_F(LevelsReportTest, OutputsThatCannotBeWrittenStopTheReportBeforeItsFirstRun) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& out)> make;
    std::string args;  // besides --out
    std::string says;
  };
  const fs::path result = dir / "result.json";
  const Case cases[] = {
      {"report.md is a folder", [](const fs::path& out) { fs::create_directories(out / "report.md"); }, "",
       "report.md is not a regular file"},
      {"winrates.png is a link", [](const fs::path& out) { fs::create_symlink("/dev/null", out / "winrates.png"); },
       "", "winrates.png is not a regular file"},
      {"--result in a missing folder", [](const fs::path&) {}, "--result " + (dir / "missing" / "r.json").string(),
       "--result: cannot write into"},
      {"--result names a folder", [&](const fs::path&) { fs::create_directories(result); },
       "--result " + result.string(), "--result: " + result.string() + " is not a regular file"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = dir / ("out" + std::to_string(n++));
    fs::create_directories(out);
    c.make(out);
    const GameRun r = Report("--out " + out.string() + " " + c.args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out / "runs.jsonl")) << "no run was made";
  }
  const GameRun proc = Report("--out /proc/self");
  EXPECT_EQ(proc.code, 2) << proc.err;
  EXPECT_NE(proc.err.find("--out: cannot write into /proc/self"), std::string::npos) << proc.err;
}

// Restricted to one processor (as taskset or a container would), the report runs one at a time whatever
// --jobs asks for, says so, and its default is sized the same way.
TEST_F(LevelsReportTest, RunsAtOnceAreCappedAtTheProcessorsTheProcessMayUse) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  struct Case {
    const char* jobs;
    bool capped;
  };
  for (const Case& c : {Case{"--jobs 64", true}, Case{"", false}}) {
    SCOPED_TRACE(c.jobs);
    const fs::path result = dir / "result.json";
    const GameRun r = Report(std::string(c.jobs) + " --out " + (dir / "out").string() + " --result " + result.string());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("--jobs 64 capped at 1") != std::string::npos, c.capped) << r.err;
    const nlohmann::json summary = nlohmann::json::parse(ReadFile(result), nullptr, false);
    EXPECT_EQ(summary.value("atOnce", 0), 1) << summary.dump();
    EXPECT_EQ(summary.value("runs", 0), 5) << summary.dump();
    EXPECT_EQ(summary.value("failedRuns", -1), 0) << summary.dump();
  }
  sched_setaffinity(0, sizeof before, &before);
}

}  // namespace
}  // namespace botyard::test
