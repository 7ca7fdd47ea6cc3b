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
    trace = ReadJsonLines(dir / "trace.jsonl");
    return run.code == 0;
  }
  // Game times of the scene loads of `name`.
  std::vector<double> SceneLoads(const std::string& name) const {
    std::vector<double> out;
    for (auto& j : trace)
      if (j["kind"] == "scene" && j["name"] == name) out.push_back(j["t"]);
    return out;
  }
  // When the loading bar first stood full, or -1.
  double BarFull() const {
    for (auto& j : trace)
      if (j["kind"] == "watch" && j["object"] == "Canvas/LoadingBar/Fill" && j["value"].get<double>() >= 1.0)
        return j["t"];
    return -1;
  }
  double SdkReady() const {
    for (auto& j : trace)
      if (j["kind"] == "sdk" && j["call"] == "ready") return j["t"];
    return -1;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& j : trace)
      if (j["kind"] == "log" && j["level"] == "error") out.push_back(j["text"]);
    return out;
  }

  // The level notices, settings writes and scene loads, one line each, in trace order.
  std::vector<std::string> Story() const {
    std::vector<std::string> out;
    for (auto& j : trace) {
      const std::string kind = j["kind"];
      if (kind == "scene") out.push_back("scene " + j["name"].get<std::string>());
      if (kind == "settings") out.push_back(j["key"].get<std::string>() + "=" + std::to_string(j["value"].get<int>()));
      if (kind == "sdk" && j.contains("level"))
        out.push_back(j["call"].get<std::string>() + " " + std::to_string(j["level"].get<int64_t>()));
    }
    return out;
  }
  // Every value a watched text took, by object path (needs --watch UiText.text).
  std::vector<std::string> TextsOf(const std::string& object) const {
    std::vector<std::string> out;
    for (auto& j : trace)
      if (j["kind"] == "watch" && j["field"] == "UiText.text" && j["object"] == object) out.push_back(j["value"]);
    return out;
  }
  // Writes the settings a returning player has, and an input script of taps (canvas = pixels at 1080x1920).
  void Settings(const std::string& json) { dir.Write("data/settings.json", json); }
  std::string Taps(const std::vector<std::pair<double, std::pair<int, int>>>& taps) {
    return "--input " + WriteTaps(dir, taps);
  }

  const TestFolder dir{"screens-run"};
  std::vector<nlohmann::json> trace;
};

}  // namespace botyard::test
