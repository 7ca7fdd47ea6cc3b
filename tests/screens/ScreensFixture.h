#pragma once
// An engine on the shipped content with a private data folder, the screens' test scene, log errors
// captured, the publisher SDK's calls read back from its analytics file, and taps on UI objects through
// the real pointer path (canvas hit test, press and release).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/CoinManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/services/Publisher.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "screens/PanelManager.h"

namespace botyard::test {

constexpr float kFrame = 1.0f / 60.0f;
inline const char* const kScreensScene = "test_screens_flow";

class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() {
    Log::SetStderr(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data = std::filesystem::temp_directory_path() /
           ("botyard-screens-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::string error;
    DataFolder::Set(data.string(), &error);
    Publisher::SetReadyDelay(0.0);
    sink = Log::AddSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors.push_back(text);
    });
    Screen::width = 1080;
    Screen::height = 1920;
  }
  ~ScreensTest() override {
    engine.reset();
    Log::SetStderr(true);
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  // A fresh engine on the same data folder: what a restart of the application sees.
  void StartEngine() {
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR, .dataFolder = data.string()});
  }
  void Load(const std::string& scene = kScreensScene) {
    if (!engine) StartEngine();
    ASSERT_TRUE(engine->LoadSceneNow(scene));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Tick(kFrame);
  }
  void RunFor(double seconds) {
    const double end = Time::time + seconds;
    while (Time::time < end - 1e-9) engine->Tick(kFrame);
  }
  // Ticks until `done` holds, at most `limit` seconds more; the game time then, or -1.
  template <class F>
  double TimeWhen(F done, double limit = 10.0) {
    const double end = Time::time + limit;
    while (!done() && Time::time < end) engine->Tick(kFrame);
    return done() ? Time::time : -1.0;
  }

  // An object of the active scene by its path from a root, active or not.
  static SceneObject* At(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (auto& r : Engine::Get().Roots()) {
      if (r->name != root) continue;
      return slash == std::string::npos ? r.get() : r->FindChild(path.substr(slash + 1));
    }
    return nullptr;
  }
  static bool Shown(const std::string& path) {
    SceneObject* o = At(path);
    return o && o->activeInHierarchy();
  }
  static std::string Text(const std::string& path) {
    SceneObject* o = At(path);
    UiText* t = o ? o->GetComponent<UiText>() : nullptr;
    return t ? t->text : "<no text>";
  }

  // A finger press and release at the centre of a UI object, as the player would tap it: the canvas
  // decides which button, if any, takes it.
  void Tap(const std::string& path) {
    SceneObject* o = At(path);
    ASSERT_NE(o, nullptr) << path;
    UiRect* rect = o->GetComponent<UiRect>();
    ASSERT_NE(rect, nullptr) << path;
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    const glm::vec2 pixels = Canvas::Main()->CanvasToScreen(centre);
    Input::QueuePointerDown(pixels);
    Input::QueuePointerUp(pixels);
    Frames(2);
  }

  // The publisher SDK's level notifications so far, as "levelStarted 3".
  std::vector<std::string> LevelCalls() const {
    std::vector<std::string> out;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object() || !j.contains("level")) continue;
      out.push_back(j["call"].get<std::string>() + " " + std::to_string(j["level"].get<int64_t>()));
    }
    return out;
  }

  static GameManager* Game() { return GameManager::Instance(); }
  static CoinManager* Coins() { return Game()->coinManager.Get(); }
  static PanelManager* PanelMgr() { return Game()->panelManager.Get(); }

  // What a lost level does (the tower's way): GameOver at once, the HUD off and the game-over panel on 1 s
  // later.
  static void LoseLevel() {
    Game()->SetState(GameState::GameOver);
    PanelMgr()->ChangeState(Panels::HUDPanel, false, 1.0f);
    PanelMgr()->ChangeState(Panels::GameOverPanel, true, 1.0f);
  }

  std::filesystem::path data;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> errors;
  Subscription sink;
};

}  // namespace botyard::test
