#pragma once
// An engine on the core tests' own content folder, with log lines captured instead of printed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "tests/platform/core/Probe.h"

namespace botyard::test {

inline const std::string kCoreContent = BOTYARD_SOURCE_DIR "/tests/platform/core/content";
constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    Log::SetStderr(false);
    ProbeLog::Clear();
  }
  ~EngineTest() override { Log::SetStderr(true); }

  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  // Ticks until game time reaches `seconds`.
  void RunUntil(double seconds, float dt = kFrame) {
    while (Time::time < seconds - 1e-9) engine.Tick(dt);
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& [level, text] : logged)
      if (level == LogLevel::Error) out.push_back(text);
    return out;
  }
  std::vector<std::string> Infos() const {
    std::vector<std::string> out;
    for (auto& [level, text] : logged)
      if (level == LogLevel::Info) out.push_back(text);
    return out;
  }

  std::vector<std::pair<LogLevel, std::string>> logged;
  Subscription sink = Log::AddSink([this](LogLevel l, const std::string& t) { logged.emplace_back(l, t); });
  Engine engine{EngineOptions{.contentFolder = kCoreContent}};
};

// A probe on a fresh active object of the scene, labelled before its first call.
inline Probe* MakeProbe(const std::string& label, SceneObject* parent = nullptr) {
  SceneObject* o = Engine::CreateObject(label, parent);
  o->SetActive(false);
  Probe* p = o->AddComponent<Probe>();
  p->label = label;
  o->SetActive(true);
  return p;
}

}  // namespace botyard::test
