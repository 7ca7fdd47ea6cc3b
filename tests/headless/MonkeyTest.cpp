// Random play: seeded random presses, drags, releases and the keys N, O and C over every shipped level and a
// sample of generated ones, through the binary, each run on another control scheme. Now and then the monkey
// visits the screens, aiming at their controls where the game scene has them: the pause panel (RESUME,
// RESTART, HOME, SETTINGS), the settings panel (the control schemes, sound, music, vibration), the home panel
// and the skins panel (buying and choosing skins); every seventh run the expert wins a bonus level and the
// monkey taps the chest room while its chests open and pay out, its key offer grants and sells keys, and its
// skins panel. Checked on each run's trace: a clean exit, no sanitizer report, no watched value that is not a
// number, no negative count, an end to every level within its time, settings.json valid after it (coins not
// below zero, the skin worn owned, a control scheme that exists), and the same seed giving the same trace;
// and over a long enough run, taps taken by every screen. BOTYARD_MONKEY_FRAMES sets the frames to play in
// all (about 2×10⁵ by default; `make monkey` plays 10⁶ under the sanitizers); BOTYARD_MONKEY_OTHER names a
// second build of the binary whose traces must match this one's (`make asan` and `make monkey` name the
// release build, so the sanitizer build and the release build must play the same games).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
constexpr double kLevelSeconds = 300;  // every level ends by then, whatever is pressed
// Generated levels past the hand-made ones, by number: the first, a breather, the plateau and beyond.
const char* const kGeneratedLevels[] = {"13", "37", "88", "150", "200"};
constexpr int kChestRunEvery = 7;  // every seventh run wins a bonus level and plays the chest room

std::vector<std::string> MonkeyLevels() {
  const nlohmann::json scene = nlohmann::json::parse(ReadFile(fs::path(BOTYARD_SOURCE_DIR) / "content/scenes/game.json"));
  std::vector<std::string> out;
  for (auto& o : scene["objects"])
    for (auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "LevelManager")
        for (const char* list : {"levels", "bonusLevels"})
          for (auto& l : c.value(list, nlohmann::json::array())) out.push_back(l.get<std::string>());
  out.insert(out.end(), std::begin(kGeneratedLevels), std::end(kGeneratedLevels));
  return out;
}

// Where each control of the game scene's screens is, in frame pixels (y up): every panel shown in turn in
// the game scene (and every part of it that a panel shows later, such as the chest room's MoreKeys), so that
// the monkey aims at the controls the content has, wherever a layout change puts them.
std::map<std::string, glm::vec2> Controls() {
  Harness h;
  h.LoadScene("game");
  h.Frames(2);
  std::map<std::string, glm::vec2> out;
  for (auto& panel : Harness::At("Canvas")->Children()) {
    std::vector<UiButton*> buttons;
    panel->GetComponentsInChildren<UiButton>(buttons, true);
    std::vector<SceneObject*> switched;
    for (UiButton* b : buttons)
      for (SceneObject* o = b->gameObject(); o && o != panel->Parent(); o = o->Parent())
        if (!o->activeSelf() && std::find(switched.begin(), switched.end(), o) == switched.end()) switched.push_back(o);
    for (SceneObject* o : switched) o->SetActive(true);
    h.Frames(90);  // past the panel's entrance
    for (UiButton* b : buttons) out[b->gameObject()->Path()] = Harness::ScreenCentreOf(b->gameObject()->Path());
    for (SceneObject* o : switched) o->SetActive(false);
  }
  return out;
}

// An input script under construction. Taps of a visit to the screens share one time stamp: the input takes
// one press or release a frame, so they play one after the other even while a pause stops game time (which
// would hold back any later time stamp); a release with nothing pressed is a frame of waiting.
class Script {
 public:
  Script(std::mt19937& rng, const std::map<std::string, glm::vec2>& controls) : rng_(rng), controls_(controls) {}

  void Add(nlohmann::json e) {
    if (e.contains("pointer")) down_ = e["pointer"] != "up";
    lines_ << e.dump() << "\n";
  }
  // A tap near the centre of a control, held a few frames, then `wait` frames before the next.
  void Tap(double t, const std::string& control, int wait) {
    const auto it = controls_.find(control);
    if (it == controls_.end()) {
      ADD_FAILURE() << "the game scene has no control " << control;
      return;
    }
    std::uniform_real_distribution<float> jitter(-18, 18);
    std::uniform_int_distribution<int> hold(1, 5);
    const float x = it->second.x + jitter(rng_), y = it->second.y + jitter(rng_);
    if (down_) Add({{"t", t}, {"pointer", "up"}});
    Add({{"t", t}, {"pointer", "down"}, {"x", x}, {"y", y}});
    for (int i = hold(rng_); i > 0; --i) Add({{"t", t}, {"pointer", "move"}, {"x", x}, {"y", y}});
    Add({{"t", t}, {"pointer", "up"}, {"x", x}, {"y", y}});
    for (int i = 0; i < wait; ++i) Add({{"t", t}, {"pointer", "up"}});
  }
  // One of the controls whose path starts with `prefix`.
  std::string Any(const std::string& prefix) {
    std::vector<std::string> found;
    for (auto& [path, at] : controls_)
      if (path.rfind(prefix, 0) == 0) found.push_back(path);
    if (found.empty()) {
      ADD_FAILURE() << "no control under " << prefix;
      return prefix;
    }
    return found[std::uniform_int_distribution<size_t>(0, found.size() - 1)(rng_)];
  }
  bool Down() const { return down_; }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Text() const { return lines_.str(); }

 private:
  std::mt19937& rng_;
  const std::map<std::string, glm::vec2>& controls_;
  std::ostringstream lines_;
  bool down_ = false;
};

constexpr int kSettle = 30;  // frames for a panel to come in or go
constexpr int kBetween = 6;  // frames between taps on one panel

void VisitSettings(Script& s, double t) {
  s.Tap(t, "Canvas/PausePanel/Sheet/SettingsButton", kSettle);
  for (int n = 1 + s.Pick(4); n > 0; --n) s.Tap(t, s.Any("Canvas/SettingsPanel/Sheet/"), kBetween);
  s.Tap(t, "Canvas/SettingsPanel/Close", kSettle);
}

// From play: the pause control, then the pause panel and what it leads to, always back to play (RESUME, or
// PLAY from the home panel). `restart`: RESTART or HOME may be taken (each plays the level from its start).
void Visit(Script& s, double t, bool restart) {
  s.Tap(t, "Canvas/HUD/PauseButton", kSettle);
  const int kind = s.Pick(restart ? 10 : 7);
  if (kind >= 3 && kind < 7) VisitSettings(s, t);
  if (kind == 7) {
    s.Tap(t, "Canvas/PausePanel/Sheet/Actions/Restart", kSettle);
    return;
  }
  if (kind >= 8) {
    s.Tap(t, "Canvas/PausePanel/Sheet/Actions/Home", kSettle);
    if (s.Pick(2)) {
      s.Tap(t, "Canvas/HomePanel/SkinsButton", kSettle);
      for (int n = 1 + s.Pick(4); n > 0; --n) s.Tap(t, s.Any("Canvas/SkinsPanel/Sheet/Cards/"), kBetween);
      s.Tap(t, "Canvas/SkinsPanel/Close", kSettle);
    }
    if (s.Pick(2)) {
      s.Tap(t, "Canvas/HomePanel/SettingsButton", kSettle);
      for (int n = 1 + s.Pick(4); n > 0; --n) s.Tap(t, s.Any("Canvas/SettingsPanel/Sheet/"), kBetween);
      s.Tap(t, "Canvas/SettingsPanel/Close", kSettle);
    }
    s.Tap(t, "Canvas/HomePanel/PlayButton", kSettle);
    return;
  }
  s.Tap(t, "Canvas/PausePanel/Sheet/Resume", kSettle);
}

// Presses anywhere (buttons included), drags of any length, releases, and now and then a key; but not on the
// pause control, which only visits press: they always bring the game back to play, and a player who pauses
// for good breaks nothing and never ends the level. A visit to the screens every 5 to 25 s of game time.
std::string PlayScript(unsigned seed, double seconds, const std::map<std::string, glm::vec2>& controls) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> x(0, 1080), y(0, 1700), gap(0.02, 0.8), visitGap(5, 25);
  std::uniform_int_distribution<int> what(0, 99);
  Script s(rng, controls);
  double nextVisit = visitGap(rng);
  bool restarted = false;
  for (double t = 0.2; t < seconds; t += gap(rng)) {
    if (t >= nextVisit) {
      // Only the first visit may take RESTART or HOME, and only early on, so that the level still ends in time.
      const bool mayRestart = !restarted && t < 60;
      Visit(s, t, mayRestart);
      restarted = restarted || mayRestart;
      nextVisit = t + visitGap(rng);
      continue;
    }
    const int w = what(rng);
    nlohmann::json e{{"t", t}};
    if (w < 3) e["key"] = w == 0 ? "N" : w == 1 ? "O" : "C";
    else if (!s.Down()) e.update({{"pointer", "down"}, {"x", x(rng)}, {"y", y(rng)}});
    else if (w < 60) e.update({{"pointer", "move"}, {"x", x(rng)}, {"y", y(rng)}});
    else e["pointer"] = "up";
    s.Add(e);
  }
  return s.Text();
}

// The chest room after a won bonus level (the autoplayer wins it, from `from` on the monkey taps): the
// level-complete control, chests while they open and pay out, the key offer (a free grant, then keys for
// coins), no thanks, and the skins panel over the room.
std::string ChestScript(unsigned seed, double from, const std::map<std::string, glm::vec2>& controls) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> gap(0.1, 0.7);
  Script s(rng, controls);
  for (double t = from; t < from + 18; t += gap(rng)) {
    // Leaving the room (no thanks) only in its last seconds, so that the keys run out and are offered.
    const int w = s.Pick(t < from + 12 ? 19 : 20);
    const std::string control = w < 2    ? "Canvas/LevelCompletePanel/ClaimButton"
                                : w < 10 ? s.Any("Canvas/ChestPanel/Chests/")
                                : w < 15 ? "Canvas/ChestPanel/MoreKeys"
                                : w < 16 ? "Canvas/ChestPanel/SkinsButton"
                                : w < 18 ? s.Any("Canvas/SkinsPanel/Sheet/Cards/")
                                : w < 19 ? "Canvas/SkinsPanel/Close"
                                         : "Canvas/ChestPanel/NoThanks";
    s.Tap(t, control, 0);
  }
  return s.Text();
}

struct MonkeyRun {
  int exitCode = -1;
  std::string stderrText;
  std::string trace;
  std::string settings;
};

struct RunSetup {
  std::string level;        // empty: the progression picks (a bonus level, for the chest room)
  std::string settings;     // settings.json at the start
  std::string extra;        // further options
  double seconds = kLevelSeconds;
};

MonkeyRun Play(const std::string& binary, const TestFolder& dir, const RunSetup& setup, unsigned seed) {
  fs::remove_all(dir / "data");
  dir.Write("data/settings.json", setup.settings);
  const GameRun run =
      RunGame("--headless --scene game" + (setup.level.empty() ? "" : " --level " + setup.level) + " --seed " +
                  std::to_string(seed) + " --seconds " + std::to_string(int(setup.seconds)) + " --data-dir " +
                  (dir / "data").string() + " --input " + (dir / "input.jsonl").string() + " --trace " +
                  (dir / "trace.jsonl").string() + " " + setup.extra +
                  " --watch GameManager.gameState Levell.tatahadBelen Levell.levelHealth"
                  " TowerController.health H_hook.isthrow",
              dir, binary);
  MonkeyRun r;
  r.exitCode = run.code;
  r.stderrText = run.err;
  r.trace = ReadFile(dir / "trace.jsonl");
  r.settings = ReadFile(dir / "data/settings.json");
  return r;
}

// When the trace first shows the level won, or -1.
double WonAt(const std::string& trace) {
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("kind", "") == "watch" && j["field"] == "GameManager.gameState" &&
        j["value"] == "Completed")
      return j["t"].get<double>();
  }
  return -1;
}

long LastFrame(const std::string& trace) {
  const size_t from = trace.rfind("\"frame\":");
  return from == std::string::npos ? 0 : std::atol(trace.c_str() + from + 8);
}

// The play is dealt out to shards that run side by side: shard k plays the blocks of seven seeds (each with
// its chest-room run) numbered k, k + kShards, ..., for its share of the frames, and checks what the whole
// play checks.
constexpr int kShards = 4;

class MonkeyTest : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyTest, RandomPlayBreaksNothing) {
  const int shard = GetParam();
  const char* frames = std::getenv("BOTYARD_MONKEY_FRAMES");
#if defined(__SANITIZE_ADDRESS__)
  const long fallback = 50000;  // the sanitizer build plays several times slower: a shorter default run
#else
  const long fallback = 200000;
#endif
  const long budget = (frames ? std::atol(frames) : fallback) / kShards;
  const char* otherEnv = std::getenv("BOTYARD_MONKEY_OTHER");
  const char* other = otherEnv && *otherEnv ? otherEnv : nullptr;  // empty: no other build
  const TestFolder dir("monkey-" + std::to_string(shard));
  const std::vector<std::string> levels = MonkeyLevels();
  ASSERT_FALSE(levels.empty());
  const std::map<std::string, glm::vec2> controls = Controls();
  long played = 0;
  int runs = 0, breaks = 0, chestRuns = 0;
  std::map<std::string, int> landed;  // taps taken by a control, by the screen it is on
  std::map<std::string, int> stored;  // settings writes by key
  std::set<std::string> levelsPlayed;
  for (unsigned seed = 1; played < budget; ++seed) {
    if (int((seed - 1) / kChestRunEvery) % kShards != shard) continue;
    RunSetup setup;
    // Each run on another control scheme, with coins to spend on skins.
    const std::string scheme = std::to_string(seed % 3);
    bool chest = seed % kChestRunEvery == 0;
    double won = -1;
    if (chest) {
      // Session 3 is a bonus level, which the expert (who plays with the finger) mostly wins; a first run finds
      // when, to tap the room after it. A lost one is played as an ordinary run.
      setup.settings = R"({"LevelUp": 1, "Level": 3, "LevelIndex": 2, "Session": 3, "Coin": 230})";
      setup.extra = "--autoplay expert --until-end";
      dir.Write("input.jsonl", "");
      const MonkeyRun probe = Play(BOTYARD_BINARY, dir, setup, seed);
      played += LastFrame(probe.trace);
      won = WonAt(probe.trace);
      chest = won > 0;
    }
    if (chest) {
      setup.extra = "--autoplay expert";
      setup.seconds = won + 24;
      dir.Write("input.jsonl", ChestScript(seed, won + 1.2, controls));
      ++chestRuns;
    } else {
      setup = RunSetup();
      setup.level = levels[(seed - 1 - (seed - 1) / kChestRunEvery) % levels.size()];
      setup.settings = R"({"LevelUp": 1, "Coin": )" + std::to_string(300 * (seed % 4)) + R"(, "ControlScheme": )" +
                      scheme + "}";
      setup.extra = "--until-end";
      dir.Write("input.jsonl", PlayScript(seed, kLevelSeconds, controls));
      levelsPlayed.insert(setup.level);
    }
    SCOPED_TRACE((chest ? std::string("chest room") : setup.level) + " seed " + std::to_string(seed));
    const MonkeyRun run = Play(BOTYARD_BINARY, dir, setup, seed);
    ++runs;
    auto fail = [&](const std::string& why) {
      ++breaks;
      ADD_FAILURE() << why;
    };
    if (run.exitCode != 0) fail("exit code " + std::to_string(run.exitCode) + ": " + run.stderrText);
    if (run.stderrText.find("runtime error") != std::string::npos ||
        run.stderrText.find("AddressSanitizer") != std::string::npos)
      fail("sanitizer report: " + run.stderrText);
    const nlohmann::json saved = nlohmann::json::parse(run.settings, nullptr, false);
    if (!saved.is_object()) {
      fail("settings.json is not valid");
    } else {
      // What the screens store stays sound: coins never below zero, the skin worn is one the player owns, a
      // control scheme that exists.
      if (saved.value("Coin", 0) < 0) fail("negative coins: " + run.settings);
      const int skin = saved.value("SkinIndex", 0), owned = saved.value("SkinOwned", 1);
      if (skin < 0 || skin > 30 || !((owned >> skin) & 1)) fail("a skin worn that is not owned: " + run.settings);
      const int stored_scheme = saved.value("ControlScheme", 0);
      if (stored_scheme < 0 || stored_scheme > 2) fail("no such control scheme: " + run.settings);
    }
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
      const std::string kind = j.value("kind", "");
      if (kind == "button") {
        const std::string object = j.value("object", "");
        const size_t from = object.find('/') + 1;
        landed[object.substr(from, object.find('/', from) - from)]++;
        if (object == "Canvas/ChestPanel/MoreKeys") landed["the key offer"]++;
      }
      if (kind == "settings") stored[j.value("key", "")]++;
      if (kind != "watch") continue;
      const nlohmann::json& v = j["value"];
      if (v.is_number_float() && !std::isfinite(v.get<double>())) fail("not a number: " + line);
      if (j["field"] == "Levell.tatahadBelen" && v.is_number() && v.get<double>() < 0) fail("negative count: " + line);
      if (j["field"] == "GameManager.gameState" && (v == "Completed" || v == "GameOver")) ended = true;
    }
    if (!ended) fail("the level did not end within " + std::to_string(int(setup.seconds)) + " s");
    played += lastFrame;
    // The same seed plays the same game.
    if (runs == 1 || other) {
      const MonkeyRun again = Play(other ? other : BOTYARD_BINARY, dir, setup, seed);
      if (again.trace != run.trace) fail(other ? "the other build's trace differs" : "a second run's trace differs");
    }
  }
  std::string taps;
  for (auto& [screen, n] : landed) taps += " " + screen + " " + std::to_string(n);
  std::string writes;
  for (auto& [key, n] : stored) writes += " " + key + " " + std::to_string(n);
  std::printf("monkey shard %d: %ld frames in %d runs (%d in the chest room) over %zu levels, %d breaks%s\n"
              "monkey: taps taken by the screens' controls:%s\nmonkey: settings writes:%s\n",
              shard, played, runs, chestRuns, levelsPlayed.size(), breaks,
              other ? ", each run played again by the other build" : "", taps.c_str(), writes.c_str());
  // A long enough run reaches every screen: a control moved where the monkey no longer finds it shows here.
  if (runs >= kChestRunEvery) {
    for (const char* screen :
         {"HUD", "PausePanel", "SettingsPanel", "HomePanel", "SkinsPanel", "ChestPanel", "the key offer"})
      EXPECT_GT(landed[screen], 0) << "no tap landed on " << screen;
    EXPECT_GT(stored["ControlScheme"], 0) << "no control scheme was switched";
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, MonkeyTest, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int>& i) { return "shard" + std::to_string(i.param); });

}  // namespace
}  // namespace botyard::test
