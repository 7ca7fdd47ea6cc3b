/*
 * Gives tests an engine they can drive frame by frame, along with temporary folders, captured log
 * lines and runs of the game binary. A Harness sets the process-wide state first (screen size,
 * data folder), then builds the engine, and its destructor undoes this in reverse. Pointer calls
 * queue an event in Input, and the ticks that follow deliver it. The time helpers all come down to
 * engine->Tick, so an engine must exist before they are used; LoadScene starts one itself when
 * there is none.
 */
#include "tests/support/Harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Content.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Input.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace botyard::test {

namespace fs = std::filesystem;

namespace {

// The window is the front end's, kept from test to test like the process's: each test starts on the size of a
// headless run.
void DefaultScreen() {
  Screen::width = 1080;
  Screen::height = 1920;
}

}  // namespace

std::string TestName() {
  // Null outside a running test, for instance in suite-wide set-up, hence the "no-test" fallback.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("no-test");
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

TestFolder::TestFolder(const std::string& prefix)
    : path_(fs::temp_directory_path() / ("botyard-" + prefix + "-" + TestName() + "-" + std::to_string(::getpid()))) {
  // Removal errors are swallowed, but a failing create_directories throws. The path depends only
  // on prefix, test and process, so a second folder with the same prefix in one test empties the
  // first.
  std::error_code ec;
  fs::remove_all(path_, ec);
  fs::create_directories(path_);
}

TestFolder::~TestFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would end the process.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TestFolder::Write(const std::string& relative, const std::string& text) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is flushed before the
  // path is returned.
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
  std::vector<nlohmann::json> out;
  std::istringstream in(text);
  // A newline at the end of the text adds no extra line, but a blank line in the middle reaches
  // parse and throws.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

std::vector<nlohmann::json> ReadJsonLines(const fs::path& path) { return JsonLines(ReadFile(path)); }

// The sink captures `this`, so the object must stay where it is. sink_ is declared after lines_
// and so is destroyed before the vector it appends to.
LogCapture::LogCapture()
    : sink_(Log::AddSink([this](LogLevel level, const std::string& text) { lines_.emplace_back(level, text); })) {
  Log::SetStderr(false);
}

LogCapture::~LogCapture() { Log::SetStderr(true); }

int LogCapture::Count(LogLevel level, const std::string& text) const {
  int n = 0;
  for (auto& [l, t] : lines_) n += l == level && t == text;
  return n;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (auto& [l, t] : lines_)
    if (l == level) out.push_back(t);
  return out;
}

Harness::Harness(HarnessOptions o) : options(std::move(o)) {
  DefaultScreen();
  if (options.dataFolder) {
    data_ = std::make_unique<TestFolder>("data");
    dataDir_ = data_->Path();
    // Read before Set replaces it, because the destructor puts this value back.
    previousDataFolder_ = DataFolder::Path();
    std::string error;
    EXPECT_TRUE(DataFolder::Set(dataDir_.string(), &error)) << error;
  }
  if (options.startEngine) StartEngine();
}

Harness::~Harness() {
  // The engine has to go first. Left to member destruction, it would outlive data_, whose
  // destructor deletes the folder the engine may be using.
  engine.reset();
  if (data_) {
    // The data folder is process-wide: later tests in this process find it as it was.
    std::string error;
    if (previousDataFolder_.empty()) DataFolder::Clear();
    else DataFolder::Set(previousDataFolder_, &error);
  }
  DefaultScreen();
}

Engine& Harness::StartEngine() { return StartEngine(options.seed); }

Engine& Harness::StartEngine(uint64_t seed) {
  // Ends the old engine before the new one is constructed; assigning alone would have both alive
  // for a moment. References from an earlier StartEngine are invalid from here on.
  engine.reset();
  EngineOptions e;
  e.contentFolder = options.content;
  // dataDir_ is filled in only when options.dataFolder is set, so settingsFile needs that option
  // too.
  if (options.settingsFile) e.dataFolder = dataDir_.string();
  e.seed = seed;
  engine = std::make_unique<Engine>(e);
  return *engine;
}

void Harness::LoadScene(const std::string& name) {
  if (!engine) StartEngine();
  // ASSERT_TRUE returns from this method only; the calling test carries on after the failure.
  ASSERT_TRUE(engine->LoadSceneNow(name)) << name;
}

Template Harness::FindTemplate(const std::string& name) const { return engine->GetContent().FindTemplate(name); }

SceneObject* Harness::CloneTemplate(const std::string& name) const {
  Template t = FindTemplate(name);
  EXPECT_TRUE(t) << name;
  return t ? Engine::Clone(t) : nullptr;
}

void Harness::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine->Tick(dt);
}

void Harness::RunFor(double seconds, float dt) { RunUntil(Time::time + seconds, dt); }

void Harness::RunFor(double seconds, const std::function<void()>& afterFrame, float dt) {
  const double until = Time::time + seconds;
  // The 1e-9 slack absorbs rounding: with a target of 1.0, a sum of 0.9999999999 counts as reached
  // and no extra frame runs. Nothing else bounds the loop, so game time has to advance.
  while (Time::time < until - 1e-9) {
    engine->Tick(dt);
    if (afterFrame) afterFrame();
  }
}

// The target is an absolute game time, not a duration; one already reached runs no frame.
void Harness::RunUntil(double seconds, float dt) {
  while (Time::time < seconds - 1e-9) engine->Tick(dt);
}

void Harness::PointerDown(glm::vec2 at, int frames) {
  // Queued before the ticks so that the first of them can see it. With `frames` at 0 the event
  // waits for a later tick.
  Input::QueuePointerDown(at);
  Frames(frames);
}

void Harness::PointerMove(glm::vec2 at, int frames) {
  Input::QueuePointerMove(at);
  Frames(frames);
}

void Harness::PointerUp(glm::vec2 at, int frames) {
  Input::QueuePointerUp(at);
  Frames(frames);
}

void Harness::PointerUp(int frames) {
  Input::QueuePointerUp();
  Frames(frames);
}

void Harness::TapAt(glm::vec2 at) {
  Input::QueuePointerDown(at);
  Input::QueuePointerUp(at);
  Frames(2);
}

glm::vec2 Harness::ScreenCentreOf(const std::string& path) {
  SceneObject* o = At(path);
  UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr;
  Canvas* canvas = Canvas::Main();
  EXPECT_NE(rect, nullptr) << path << " is no UI object";
  EXPECT_NE(canvas, nullptr) << "no canvas";
  // EXPECT_NE records the failure without leaving the method, so this return guards the
  // dereferences below.
  if (!rect || !canvas) return glm::vec2(-1.0f);
  glm::vec3 corners[4];
  rect->WorldCorners(corners);
  // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (300, 260) give
  // (200, 230), which the canvas then maps to pixels.
  return canvas->CanvasToScreen(glm::vec2(corners[0] + corners[2]) * 0.5f);
}

void Harness::Tap(const std::string& path) {
  SceneObject* o = At(path);
  ASSERT_NE(o, nullptr) << path;
  ASSERT_NE(o->GetComponent<UiRect>(), nullptr) << path;
  TapAt(ScreenCentreOf(path));
}

SceneObject* Harness::At(const std::string& path) {
  const size_t slash = path.find('/');
  // Without a slash, npos makes this the whole path. "Canvas/HUDPanel/Coins" splits into root
  // "Canvas" and child path "HUDPanel/Coins". The first root of that name decides, even when it
  // lacks the child.
  const std::string root = path.substr(0, slash);
  for (auto& r : Engine::Get().Roots()) {
    if (r->name != root) continue;
    return slash == std::string::npos ? r.get() : r->FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

bool Harness::Shown(const std::string& path) {
  SceneObject* o = At(path);
  return o && o->activeInHierarchy();
}

GameRun RunGame(const std::string& args, const TestFolder& folder) { return RunGame(args, folder, BOTYARD_BINARY); }

GameRun RunGame(const std::string& args, const TestFolder& folder, const std::string& binary) {
  const fs::path err = folder / "stderr.txt";
  // The shell parses this line, so `args` may hold several arguments and must bring its own
  // quoting. Each run overwrites stderr.txt in the folder.
  const std::string cmd = binary + " " + args + " > /dev/null 2> " + err.string();
  const int status = std::system(cmd.c_str());
  GameRun r;
  // std::system returns a wait status, not the exit code: on Linux, exit code 3 arrives as 768 and
  // is unpacked here.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = ReadFile(err);
  return r;
}

std::string WriteTaps(const TestFolder& folder, const std::vector<std::pair<double, std::pair<int, int>>>& taps,
                      const std::string& name) {
  std::string text;
  // Lines follow the order of `taps` and are not sorted by time. Taps at 1.0 and 1.05 would write
  // the release at 1.1 before the second press.
  for (auto& [t, at] : taps) {
    text += nlohmann::json{{"t", t}, {"pointer", "down"}, {"x", at.first}, {"y", at.second}}.dump() + "\n";
    text += nlohmann::json{{"t", t + 0.1}, {"pointer", "up"}, {"x", at.first}, {"y", at.second}}.dump() + "\n";
  }
  return folder.Write(name, text);
}

}  // namespace botyard::test
