#pragma once
// An engine on the render tests' own content folder, with log lines captured, and the screen size of a
// phone held in portrait.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"

namespace botyard::test {

inline const std::string kRenderContent = BOTYARD_SOURCE_DIR "/tests/platform/render/content";

class RenderTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  RenderTest() { Log::SetStderr(false); }
  ~RenderTest() override {
    Log::SetStderr(true);
    Screen::width = savedWidth;
    Screen::height = savedHeight;
  }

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
  SceneObject* CloneTemplate(const std::string& name) {
    Template t = engine.GetContent().FindTemplate(name);
    EXPECT_TRUE(t) << name;
    return t ? Engine::Clone(t) : nullptr;
  }

  int savedWidth = Screen::width, savedHeight = Screen::height;
  std::vector<std::pair<LogLevel, std::string>> logged;
  Subscription sink = Log::AddSink([this](LogLevel l, const std::string& t) { logged.emplace_back(l, t); });
  Engine engine{EngineOptions{.contentFolder = kRenderContent}};
};

}  // namespace botyard::test
