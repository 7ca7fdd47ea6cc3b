#pragma once
// An engine on the flow tests' own content (managers, five panels, a handful of level templates), with log
// lines captured, and a probe on each panel that records when it is shown and hidden.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace botyard::test {

inline const std::string kFlowContent = BOTYARD_SOURCE_DIR "/tests/flow/content";
constexpr float kFrame = 1.0f / 60.0f;

// Records "<object> on" / "<object> off" with the game time, in call order.
class PanelProbe : public Component {
 public:
  struct Entry {
    std::string what;
    double time;
  };
  static inline std::vector<Entry> log;
  void OnEnable() override { log.push_back({gameObject()->name + " on", Time::time}); }
  void OnDisable() override { log.push_back({gameObject()->name + " off", Time::time}); }
  static std::vector<std::string> What() {
    std::vector<std::string> out;
    for (auto& e : log) out.push_back(e.what);
    return out;
  }
};

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    Log::SetStderr(false);
    PanelProbe::log.clear();
  }
  ~GameTest() override { Log::SetStderr(true); }

  // Loads a scene of the flow content and forgets the probe lines of its creation.
  void Load(const std::string& scene = "game") {
    ASSERT_TRUE(engine.LoadSceneNow(scene));
    PanelProbe::log.clear();
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  void RunUntil(double seconds, float dt = kFrame) {
    while (Time::time < seconds - 1e-9) engine.Tick(dt);
  }
  // Ticks until `done` holds (at most `limit` seconds more); the game time at that moment.
  template <class F>
  double TimeWhen(F done, double limit = 10.0) {
    double end = Time::time + limit;
    while (!done() && Time::time < end) engine.Tick(kFrame);
    return done() ? Time::time : -1.0;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& [level, text] : logged)
      if (level == LogLevel::Error) out.push_back(text);
    return out;
  }
  static SceneObject* Panel(const std::string& name) {
    for (auto& root : Engine::Get().Roots())
      if (root->name == "Canvas") return root->FindChild(name);
    return nullptr;
  }
  static GameManager* Game() { return GameManager::Instance(); }

  std::vector<std::pair<LogLevel, std::string>> logged;
  Subscription sink = Log::AddSink([this](LogLevel l, const std::string& t) { logged.emplace_back(l, t); });
  Engine engine{EngineOptions{.contentFolder = kFlowContent}};
};

}  // namespace botyard::test
