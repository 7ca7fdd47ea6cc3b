#pragma once
// Runs the botyard binary headless (the harness's GameRun) on the shipped content with a private data folder
// and reads its trace back: scene loads, publisher-SDK calls, settings writes, log errors and watched fields.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {

namespace fs = std::filesystem;
inline constexpr double kRunFrame = 1.0 / 60;

class ScreensRunTest : public ::testing::Test {
 protected:
  ScreensRunTest() {
    fs::create_directories(dir / "data");
    // The stand-in levels count as won with three stars before: no new star adds its coins to the stories.
    std::ofstream(dir / "data" / "stars.json")
        << R"({"stars": {"ScreensTestLevelA": 3, "ScreensTestLevelB": 3, "ScreensTestWinLevel": 3}})";
  }

  // Starts the game from the first scene of the shipped content; true when it exited cleanly.
  bool Start(const std::string& args) {
    const GameRun run = RunGame("--headless --data-dir " + (dir / "data").string() + " --trace " +
                                    (dir / "trace.jsonl").string() + " --watch UiImage.fillAmount " + args,
                                dir);
    trace = ParsedTrace::Read(dir / "trace.jsonl");
    return run.code == 0;
  }
  // Game times of the scene loads of `name`.
  std::vector<double> SceneLoads(const std::string& name) const {
    std::vector<double> out;
    for (auto& j : trace.OfKind("scene"))
      if (j["name"] == name) out.push_back(j["t"]);
    return out;
  }
  // When the loading bar first stood full, or -1.
  double BarFull() const {
    for (auto& j : trace.Watched("UiImage.fillAmount", "Canvas/LoadingBar/Fill"))
      if (j["value"].get<double>() >= 1.0) return j["t"];
    return -1;
  }
  double SdkReady() const {
    const auto* ready = trace.First("sdk", "call", "ready");
    return ready ? (*ready)["t"].get<double>() : -1;
  }
  std::vector<std::string> Errors() const { return trace.Errors(); }

  // The level notices, settings writes and scene loads, one line each, in trace order.
  std::vector<std::string> Story() const { return trace.Story(); }
  // Every value a watched text took, by object path (needs --watch UiText.text).
  std::vector<std::string> TextsOf(const std::string& object) const {
    std::vector<std::string> out;
    for (auto& j : trace.Values("UiText.text", object)) out.push_back(j);
    return out;
  }
  // Writes the settings a returning player has, and an input script of taps (canvas = pixels at 1080x1920).
  void Settings(const std::string& json) { dir.Write("data/settings.json", json); }
  std::string Taps(const std::vector<std::pair<double, std::pair<int, int>>>& taps) {
    return "--input " + WriteTaps(dir, taps);
  }

  const TestFolder dir{"screens-run"};
  ParsedTrace trace{{}};
};

}  // namespace botyard::test
