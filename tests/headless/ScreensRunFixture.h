#pragma once
// Runs the botyard binary headless on the shipped content with a private data folder and reads its trace
// back: scene loads, publisher-SDK calls, settings writes, log errors and watched fields.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace botyard::test {

namespace fs = std::filesystem;
inline constexpr double kRunFrame = 1.0 / 60;

class ScreensRunTest : public ::testing::Test {
 protected:
  ScreensRunTest() {
    dir = fs::temp_directory_path() /
          ("botyard-screens-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
           "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  ~ScreensRunTest() override { fs::remove_all(dir); }

  // Starts the game from the first scene of the shipped content; true when it exited cleanly.
  bool Start(const std::string& args) {
    const std::string cmd = std::string(BOTYARD_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --trace " + (dir / "trace.jsonl").string() + " --watch UiImage.fillAmount " + args +
                            " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
  void Settings(const std::string& json) { std::ofstream(dir / "data/settings.json") << json; }
  std::string Taps(const std::vector<std::pair<double, std::pair<int, int>>>& taps) {
    std::ofstream out(dir / "input.jsonl");
    for (auto& [t, at] : taps) {
      out << nlohmann::json{{"t", t}, {"pointer", "down"}, {"x", at.first}, {"y", at.second}}.dump() << "\n";
      out << nlohmann::json{{"t", t + 0.1}, {"pointer", "up"}, {"x", at.first}, {"y", at.second}}.dump() << "\n";
    }
    return "--input " + (dir / "input.jsonl").string();
  }

  fs::path dir;
  std::vector<nlohmann::json> trace;
};

}  // namespace botyard::test
