// `botyard --autoplay` through the binary, headless on the shipped content: the result file, --until-end,
// a run that repeats for its seed, and the options' bad values.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class AutoplayRunTest : public ::testing::Test {
 protected:
  // A finished run with its two output files read in. The result is a null JSON value when no
  // result file was written.
  struct Run : GameRun {
    nlohmann::json result;
    std::string trace;
  };
  // A headless run of the game scene with a fresh data folder in which play starts at once.
  Run Play(const std::string& args, const std::string& name = "run") {
    // The name keeps the files of several runs in one test apart, and gives each its own data
    // folder so that no run starts from another's progress.
    const fs::path data = dir / (name + "-data");
    dir.Write(name + "-data/settings.json", R"({"LevelUp": 1})");
    const fs::path result = dir / (name + ".json"), trace = dir / (name + ".jsonl");
    Run r = Exec("--headless --scene game --data-dir " + data.string() + " --result " + result.string() +
                 " --trace " + trace.string() + " " + args);
    // A run that failed may have written no result. It is not judged here; the tests check the
    // exit code before they look at the result.
    std::ifstream in(result);
    if (in) in >> r.result;
    r.trace = ReadFile(trace);
    return r;
  }
  Run Exec(const std::string& args) {
    Run r;
    // Assigns the GameRun part only; the result and the trace stay empty, for Play to fill in.
    static_cast<GameRun&>(r) = RunGame(args, dir);
    return r;
  }
  const TestFolder dir{"autoplay"};
};

TEST_F(AutoplayRunTest, TheResultSaysHowTheLevelEnded) {
  // With --until-end the 240 seconds are only a limit, for a level that does not come to an end.
  const Run win = Play("--level Level1 --autoplay expert --seed 1 --until-end --seconds 240", "win");
  ASSERT_EQ(win.code, 0) << win.err;
  const Run loss = Play("--level Level1 --autoplay none --seed 1 --until-end --seconds 240", "loss");
  ASSERT_EQ(loss.code, 0) << loss.err;

  std::vector<std::string> keys;
  // The JSON library keeps an object's keys sorted, so the expected list is alphabetical whatever
  // the order in the file. Comparing the whole list also catches a key that was added.
  for (auto& [k, v] : win.result.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"cause", "level", "outcome", "seconds", "seed", "skill", "throws",
                                            "towerHealth"}));
  EXPECT_EQ(win.result["level"], "Level1");
  EXPECT_EQ(win.result["skill"], "expert");
  EXPECT_EQ(win.result["seed"], 1);
  EXPECT_EQ(win.result["outcome"], "win");
  EXPECT_TRUE(win.result["cause"].is_null());
  EXPECT_GT(win.result["seconds"].get<double>(), 20.0);
  EXPECT_LT(win.result["seconds"].get<double>(), 240.0);
  EXPECT_GT(win.result["throws"].get<int>(), 3);
  EXPECT_GT(win.result["towerHealth"].get<double>(), 0.0);
  EXPECT_LE(win.result["towerHealth"].get<double>(), 1.0);

  // Nobody at the launcher: every robot reaches the tower.
  EXPECT_EQ(loss.result["outcome"], "loss");
  EXPECT_EQ(loss.result["cause"], "tower");
  EXPECT_EQ(loss.result["throws"], 0);
  // Compared exactly: a lost tower reports 0 and not a small remainder, and the next test relies
  // on the same.
  EXPECT_EQ(loss.result["towerHealth"], 0.0);
}

TEST_F(AutoplayRunTest, ALossIsPutOnTheTowerExactlyWhenItsHealthRanOut) {
  // Careless players lose both ways on the four-colour level.
  int losses = 0;
  for (int seed = 1; seed <= 6; ++seed) {
    const Run r = Play("--level Level3 --autoplay casual --until-end --seconds 240 --seed " + std::to_string(seed),
                       "seed" + std::to_string(seed));
    ASSERT_EQ(r.code, 0) << r.err;
    // Wins have no cause to check and are passed over.
    if (r.result["outcome"] != "loss") continue;
    ++losses;
    const bool towerGone = r.result["towerHealth"].get<double>() == 0.0;
    // The cause is derived from the health alone: at 0 it must be the tower, and with health left
    // the loss must be put on the factory.
    EXPECT_EQ(r.result["cause"], towerGone ? "tower" : "factory") << "seed " << seed;
  }
  // Without at least one loss among the six seeds the loop would have checked nothing.
  EXPECT_GT(losses, 0);
}

TEST_F(AutoplayRunTest, UntilEndStopsASecondAfterTheEndInsteadOfPlayingOn) {
  const Run stop = Play("--level Level1 --autoplay expert --seed 2 --until-end --seconds 200", "stop");
  ASSERT_EQ(stop.code, 0) << stop.err;
  const double end = stop.result["seconds"];
  double last = 0;
  for (auto& j : JsonLines(stop.trace)) last = std::max(last, j["t"].get<double>());
  EXPECT_LE(last, end + 1.05);

  // Without it the run goes on: the autoplayer claims the win and the next level is loaded.
  const Run on = Play("--level Level1 --autoplay expert --seed 2 --seconds " + std::to_string(end + 8.0), "on");
  ASSERT_EQ(on.code, 0) << on.err;
  int loads = 0;
  for (auto& j : ParsedTrace::Parse(on.trace).OfKind("scene")) loads += j["name"] == "game" && j["t"].get<double>() > end;
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(on.result["outcome"], "win");
  EXPECT_EQ(on.result["seconds"], end);
}

TEST_F(AutoplayRunTest, ARunRepeatsExactlyForItsSeed) {
  // The watched field adds what the hook can reach to the trace, so the comparison covers more
  // than how the level ended.
  const std::string args = "--level Level3 --autoplay greedy --until-end --seconds 240 --watch H_hook.hookableObjects ";
  const Run a = Play(args + "--seed 7", "a");
  const Run b = Play(args + "--seed 7", "b");
  const Run c = Play(args + "--seed 8", "c");
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.trace, b.trace);
  // Shows that the seed matters: if it had no effect, the two equal traces above would say nothing
  // about it.
  EXPECT_NE(a.trace, c.trace);
}

// Runs that used to play on for ever: a tower fell while the level went on, and the last robot of its road
// walked past the tower's place and looped. Now every one of them ends by itself, and in at least one a tower
// fell well before the end (else these seeds no longer show the case, and the test must pick others).
TEST_F(AutoplayRunTest, EveryLevelEndsByItselfAfterATowerHasFallen) {
  const std::string runs[] = {"--level Level11 --autoplay greedy --seed 2", "--level Level11 --autoplay greedy --seed 6",
                              "--level Level12 --autoplay casual --seed 5", "--level Level9 --autoplay greedy --seed 5"};
  int fellEarly = 0;
  for (size_t i = 0; i < std::size(runs); ++i) {
    const Run r = Play(runs[i] + " --until-end --seconds 240 --watch TowerController.health", "fell" + std::to_string(i));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.result["outcome"].get<std::string>(), "timeout") << runs[i];
    const double end = r.result["seconds"];
    for (auto& j : ParsedTrace::Parse(r.trace).OfKind("watch"))
      if (j["value"] == 0.0 && j["t"].get<double>() < end - 5.0) {
        ++fellEarly;
        break;
      }
  }
  EXPECT_GT(fellEarly, 0);
}

TEST_F(AutoplayRunTest, BadValuesGiveOneLineAndExitCode2) {
  struct Case {
    std::string args;
    std::string mentions;
  };
  const std::string out = (dir / "report").string();
  // Each case has one thing wrong. The message names the option at fault, except for an unknown
  // level, where it must give the level's own name. The report cases also cover a count of zero, a
  // value that is not a number, a negative one and a missing --out.
  const Case cases[] = {
      {"--headless --autoplay wizard", "--autoplay"},
      {"--headless --autoplay", "--autoplay"},
      {"--headless --level NoSuchLevel", "NoSuchLevel"},
      {"--headless --level \"\"", "--level"},
      {"--headless --result " + (dir / "missing" / "r.json").string(), "--result"},
      {"--levels-report --runs 0 --out " + out, "--runs"},
      {"--levels-report --runs x --out " + out, "--runs"},
      {"--levels-report --runs 2", "--out"},
      {"--levels-report --runs 2 --jobs -1 --out " + out, "--jobs"},
  };
  for (const Case& c : cases) {
    const Run r = Exec(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << ": " << r.err;
  }
}

TEST_F(AutoplayRunTest, TheLevelsReportPlaysEveryLevelOfTheGameWithEverySkill) {
  const fs::path out = dir / "report";
  const Run r = Exec("--levels-report --runs 1 --out " + out.string());
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string md = ReadFile(out / "report.md");
  for (const char* level : {"| Level1 |", "| Level2 |", "| Level3 |", "| Level4 |", "| Bonus1 |"})
    EXPECT_NE(md.find(level), std::string::npos) << level;
  EXPECT_NE(md.find("| Level | none | random | casual | greedy | expert | Timeouts |"), std::string::npos) << md;
  const std::vector<nlohmann::json> runs = JsonLines(ReadFile(out / "runs.jsonl"));
  // One run per level and skill: the levels are those the game scene lists.
  const nlohmann::json scene = nlohmann::json::parse(ReadFile(fs::path(BOTYARD_SOURCE_DIR) / "content/scenes/game.json"));
  size_t levels = 0;
  for (auto& o : scene["objects"])
    for (auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "LevelManager") levels = c["levels"].size() + c["bonusLevels"].size();
  EXPECT_GT(levels, 0u);
  EXPECT_EQ(runs.size(), levels * 5);
  const std::string png = ReadFile(out / "winrates.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

// CI's small form fails on a level that does not end by itself. Five seconds end no level: every run is a
// timeout, counted in the table and named by the check.
TEST_F(AutoplayRunTest, TheCheckNamesEveryRunThatDidNotEndInTime) {
  const fs::path out = dir / "short";
  const Run r = Exec("--levels-report --runs 1 --seconds 5 --check --out " + out.string());
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("levels report check: Level1 none did not end within 5 s with seed 1\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("Level1 expert did not end within 5 s with seed 1\n"), std::string::npos) << r.err;
  const std::string md = ReadFile(out / "report.md");
  EXPECT_NE(md.find("| Level1 | 0% | 0% | 0% | 0% | 0% | 5 |"), std::string::npos) << md;
}

TEST_F(AutoplayRunTest, TheCheckNamesALevelTheBestSkillLoses) {
  // The shipped content with one level left in the game and its towers down to a hit each: even the expert
  // lets a robot or two through on the two-road level.
  const fs::path content = dir / "content";
  // A copy in the test folder, so the edits below do not touch the shipped content.
  fs::copy(BOTYARD_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  nlohmann::json game = nlohmann::json::parse(ReadFile(content / "scenes" / "game.json"));
  for (auto& object : game["objects"])
    for (auto& component : object["components"])
      if (component["type"] == "LevelManager") {
        // With the other levels and the bonus levels gone, the report plays only the level that is
        // made too hard.
        component["levels"] = {"Level4"};
        component["bonusLevels"] = nlohmann::json::array();
        component["hasBonusLevel"] = false;
      }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the binary reads it.
  std::ofstream(content / "scenes" / "game.json") << game.dump(1);
  nlohmann::json level = nlohmann::json::parse(ReadFile(content / "levels" / "Level4.json"));
  for (auto& child : level["children"])
    for (auto& component : child["components"])
      if (component["type"] == "TowerController") component["totalhealth"] = 0.5;
  std::ofstream(content / "levels" / "Level4.json") << level.dump(1);

  const Run r = Exec("--levels-report --runs 3 --check --content " + content.string() + " --out " +
                     (dir / "report").string());
  // A failed check gives 1, which sets it apart from the 2 of bad arguments.
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("expert did not win Level4 with seed"), std::string::npos) << r.err;
  // The check also has words for a level that the idle skill wins; here it must not use them.
  EXPECT_EQ(r.err.find("none won"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir / "report" / "report.md")) << "the report is written all the same";
}

}  // namespace
}  // namespace botyard::test
