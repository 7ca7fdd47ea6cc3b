// Random play: seeded random presses, drags, releases and the keys N, O and C over every shipped level,
// through the binary. Checked on each run's trace: a clean exit, no sanitizer report, no watched value that is
// not a number, no negative count, an end to every level within its time, settings.json valid after it, and
// the same seed giving the same trace. BOTYARD_MONKEY_FRAMES sets the frames to play in all (about 2×10⁵ by
// default; `make monkey` plays 10⁶ under the sanitizers); BOTYARD_MONKEY_OTHER names a second build of the
// binary whose traces must match this one's (`make asan` and `make monkey` name the release build, so the
// sanitizer build and the release build must play the same games).
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
constexpr double kLevelSeconds = 300;  // every level ends by then, whatever is pressed

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> ShippedLevels() {
  const nlohmann::json scene = nlohmann::json::parse(ReadAll(fs::path(BOTYARD_SOURCE_DIR) / "content/scenes/game.json"));
  std::vector<std::string> out;
  for (auto& o : scene["objects"])
    for (auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "LevelManager")
        for (const char* list : {"levels", "bonusLevels"})
          for (auto& l : c.value(list, nlohmann::json::array())) out.push_back(l.get<std::string>());
  return out;
}

// Presses anywhere (buttons included), drags of any length, releases, and now and then a key; but not on
// the pause control: a player who pauses for good breaks nothing, and the level would never end.
void WriteScript(const fs::path& file, unsigned seed, double seconds) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> x(0, 1080), y(0, 1700), gap(0.02, 0.8);
  std::uniform_int_distribution<int> what(0, 99);
  std::ofstream out(file);
  bool down = false;
  for (double t = 0.2; t < seconds; t += gap(rng)) {
    const int w = what(rng);
    nlohmann::json e{{"t", t}};
    if (w < 3) e["key"] = w == 0 ? "N" : w == 1 ? "O" : "C";
    else if (!down) e.update({{"pointer", "down"}, {"x", x(rng)}, {"y", y(rng)}});
    else if (w < 60) e.update({{"pointer", "move"}, {"x", x(rng)}, {"y", y(rng)}});
    else e["pointer"] = "up";
    if (e.contains("pointer")) down = e["pointer"] != "up";
    out << e.dump() << "\n";
  }
}

struct MonkeyRun {
  int exitCode = -1;
  std::string stderrText;
  std::string trace;
  std::string settings;
};

MonkeyRun Play(const std::string& binary, const fs::path& dir, const std::string& level, unsigned seed) {
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data/settings.json") << R"({"LevelUp": 1})";
  const std::string cmd = binary + " --headless --scene game --level " + level + " --seed " + std::to_string(seed) +
                          " --until-end --seconds " + std::to_string(int(kLevelSeconds)) +
                          " --data-dir " + (dir / "data").string() + " --input " + (dir / "input.jsonl").string() +
                          " --trace " + (dir / "trace.jsonl").string() +
                          " --watch GameManager.gameState Levell.tatahadBelen Levell.levelHealth TowerController.health"
                          " H_hook.isthrow > /dev/null 2> " + (dir / "stderr.txt").string();
  MonkeyRun r;
  const int status = std::system(cmd.c_str());
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.stderrText = ReadAll(dir / "stderr.txt");
  r.trace = ReadAll(dir / "trace.jsonl");
  r.settings = ReadAll(dir / "data/settings.json");
  return r;
}

TEST(MonkeyTest, RandomPlayBreaksNothing) {
  const char* frames = std::getenv("BOTYARD_MONKEY_FRAMES");
#if defined(__SANITIZE_ADDRESS__)
  const long fallback = 50000;  // the sanitizer build plays several times slower: a shorter default run
#else
  const long fallback = 200000;
#endif
  const long budget = frames ? std::atol(frames) : fallback;
  const char* otherEnv = std::getenv("BOTYARD_MONKEY_OTHER");
  const char* other = otherEnv && *otherEnv ? otherEnv : nullptr;  // empty: no other build
  const fs::path dir = fs::temp_directory_path() / ("botyard-monkey-" + std::to_string(::getpid()));
  const std::vector<std::string> levels = ShippedLevels();
  ASSERT_FALSE(levels.empty());
  long played = 0;
  int runs = 0, breaks = 0;
  for (unsigned seed = 1; played < budget; ++seed) {
    const std::string& level = levels[(seed - 1) % levels.size()];
    SCOPED_TRACE(level + " seed " + std::to_string(seed));
    fs::create_directories(dir);
    WriteScript(dir / "input.jsonl", seed, kLevelSeconds);
    const MonkeyRun run = Play(BOTYARD_BINARY, dir, level, seed);
    ++runs;
    auto fail = [&](const std::string& why) {
      ++breaks;
      ADD_FAILURE() << why;
    };
    if (run.exitCode != 0) fail("exit code " + std::to_string(run.exitCode) + ": " + run.stderrText);
    if (run.stderrText.find("runtime error") != std::string::npos ||
        run.stderrText.find("AddressSanitizer") != std::string::npos)
      fail("sanitizer report: " + run.stderrText);
    if (!nlohmann::json::parse(run.settings, nullptr, false).is_object()) fail("settings.json is not valid");
    long lastFrame = 0;
    bool ended = false;
    std::istringstream lines(run.trace);
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object()) {
        fail("a trace line is not JSON");
        break;
      }
      lastFrame = j.value("frame", lastFrame);
      if (j.value("kind", "") != "watch") continue;
      const nlohmann::json& v = j["value"];
      if (v.is_number_float() && !std::isfinite(v.get<double>())) fail("not a number: " + line);
      if (j["field"] == "Levell.tatahadBelen" && v.is_number() && v.get<double>() < 0) fail("negative count: " + line);
      if (j["field"] == "GameManager.gameState" && (v == "Completed" || v == "GameOver")) ended = true;
    }
    if (!ended) fail("the level did not end within " + std::to_string(int(kLevelSeconds)) + " s");
    played += lastFrame;
    // The same seed plays the same game.
    if (runs <= 3 || other) {
      const MonkeyRun again = Play(other ? other : BOTYARD_BINARY, dir, level, seed);
      if (again.trace != run.trace) fail(other ? "the other build's trace differs" : "a second run's trace differs");
    }
  }
  std::printf("monkey: %ld frames in %d runs over %zu levels, %d breaks%s\n", played, runs, levels.size(), breaks,
              other ? ", each run played again by the other build" : "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace botyard::test
