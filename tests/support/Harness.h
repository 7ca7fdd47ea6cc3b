#pragma once
// The tests' harness. In process: an engine on a content folder (the shipped one or a folder of the tests'
// own), log lines captured instead of printed, a data folder of the test's own when asked for, frames on a
// fixed frame time, pointer presses and taps through the real input path (at a pixel, or on a UI object
// through the canvas), scene loading and objects by path. Through the game binary: a run with its exit code,
// stderr and files read back (GameRun). Fixtures add only what their folder's tests share.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace botyard::test {

constexpr float kFrame = 1.0f / 60.0f;
inline const std::string kShippedContent = BOTYARD_CONTENT_DIR;

// A content folder of the tests' own, by its path below tests/.
inline std::string TestContent(const std::string& belowTests) {
  return std::string(BOTYARD_SOURCE_DIR) + "/tests/" + belowTests;
}

// "Suite.Name" of the running test, made safe for a file name ("/" of parameterised tests becomes "_").
std::string TestName();

// A folder of the running test's own in the temp folder, named after the test and the process id (ctest runs
// tests in parallel processes): emptied when made, removed when done.
class TestFolder {
 public:
  explicit TestFolder(const std::string& prefix);
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }
  // Writes a file below the folder (making its folders); its full path.
  std::string Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// The whole file, or "" when there is none.
std::string ReadFile(const std::filesystem::path& path);
// One JSON value per line; a line that is not JSON throws (and fails the test). Include <nlohmann/json.hpp>
// to use them.
std::vector<nlohmann::json> JsonLines(const std::string& text);
std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& path);

// Log lines while it lives, in order; stderr stays quiet meanwhile.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::pair<LogLevel, std::string>>& Lines() const { return lines_; }
  std::vector<std::string> Errors() const { return Texts(LogLevel::Error); }
  std::vector<std::string> Infos() const { return Texts(LogLevel::Info); }
  int Count(LogLevel level, const std::string& text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> Texts(LogLevel level) const;
  std::vector<std::pair<LogLevel, std::string>> lines_;
  Subscription sink_;
};

struct HarnessOptions {
  std::string content = kShippedContent;
  uint64_t seed = 1;
  // A data folder of the test's own as the process's data folder (the save file, analytics, sounds).
  bool dataFolder = false;
  // The engine keeps its settings in that folder's settings.json, as the game does; otherwise in memory.
  bool settingsFile = false;
  // The engine is made with the fixture; false: by StartEngine, when the test is ready for it.
  bool startEngine = true;
};

// The in-process harness. Mix it into a gtest fixture (`class T : public ::testing::Test, public Harness`),
// or derive from HarnessTest. Input and the screen size (1080x1920) start and end as a fresh process has them.
class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  virtual ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // A fresh engine on the same content and data folder: what a restart of the application sees. `seed`
  // replaces the options' seed.
  Engine& StartEngine();
  Engine& StartEngine(uint64_t seed);
  // Builds a scene at once; a test fails when it is missing.
  void LoadScene(const std::string& name);
  Template FindTemplate(const std::string& name) const;
  // A copy of a template at its own pose; null (and a failure) when there is no such template.
  SceneObject* CloneTemplate(const std::string& name) const;

  // --- time ------------------------------------------------------------------------------------------
  void Frames(int n, float dt = kFrame);
  // Runs `seconds` of game time from now.
  void RunFor(double seconds, float dt = kFrame);
  // The same, calling `afterFrame` after every frame.
  void RunFor(double seconds, const std::function<void()>& afterFrame, float dt = kFrame);
  // Ticks until game time reaches `seconds`.
  void RunUntil(double seconds, float dt = kFrame);
  // Ticks until `done` holds, at most `limit` seconds more; the game time then, or -1.
  template <class F>
  double TimeWhen(F done, double limit = 10.0, float dt = kFrame) {
    const double end = Time::time + limit;
    while (!done() && Time::time < end) engine->Tick(dt);
    return done() ? Time::time : -1.0;
  }

  // --- the pointer (pixels, y up) --------------------------------------------------------------------
  // Each queues its event and runs `frames` frames, in which it is latched.
  void PointerDown(glm::vec2 at, int frames = 1);
  void PointerMove(glm::vec2 at, int frames = 1);
  void PointerUp(glm::vec2 at, int frames = 1);
  void PointerUp(int frames = 1);  // where the pointer is
  // A press and a release at one pixel, queued together: seen on two frames, which both run.
  void TapAt(glm::vec2 at);
  // The same at the centre of a UI object, as the player would tap it: the canvas decides which button, if
  // any, takes it. A test fails when the object or its rect is missing.
  void Tap(const std::string& path);
  // The pixel at the centre of a UI object's rect.
  static glm::vec2 ScreenCentreOf(const std::string& path);

  // --- the scene -------------------------------------------------------------------------------------
  // An object of the active scene by its path from a root ("Canvas/HUDPanel/Coins"), active or not.
  static SceneObject* At(const std::string& path);
  // There and active in the hierarchy.
  static bool Shown(const std::string& path);

  // --- what was logged -------------------------------------------------------------------------------
  std::vector<std::string> Errors() const { return log.Errors(); }
  std::vector<std::string> Infos() const { return log.Infos(); }
  int CountInfo(const std::string& text) const { return log.Count(LogLevel::Info, text); }

  // The data folder of the test's own (empty without one).
  const std::filesystem::path& DataDir() const { return dataDir_; }

  HarnessOptions options;
  LogCapture log;
  std::unique_ptr<Engine> engine;

 private:
  std::unique_ptr<TestFolder> data_;
  std::filesystem::path dataDir_;
  std::string previousDataFolder_;
};

class HarnessTest : public ::testing::Test, public Harness {
 protected:
  explicit HarnessTest(HarnessOptions options = {}) : Harness(std::move(options)) {}
};

// --- the game binary ---------------------------------------------------------------------------------

struct GameRun {
  int code = -1;     // the exit code; -1 when it did not exit normally
  std::string err;   // what it wrote to stderr
};

// Runs the botyard binary (or another build of it) with `args`, stdout dropped, its stderr kept in `folder`.
GameRun RunGame(const std::string& args, const TestFolder& folder);
GameRun RunGame(const std::string& args, const TestFolder& folder, const std::string& binary);

// An input script of taps for a run: press at each time, release 0.1 s later, at pixels (y up). Its path.
std::string WriteTaps(const TestFolder& folder, const std::vector<std::pair<double, std::pair<int, int>>>& taps,
                      const std::string& name = "input.jsonl");

}  // namespace botyard::test
