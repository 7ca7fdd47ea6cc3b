#pragma once
// An engine on the UI tests' own content folder, a screen size of the test's choosing (restored after),
// log lines captured, and helpers to build rects and tap the screen.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace botyard::test {

inline const std::string kUiContent = BOTYARD_SOURCE_DIR "/tests/platform/ui/content";
constexpr float kUiFrame = 1.0f / 60.0f;

// Readable test parameters in the test log (gtest otherwise dumps their bytes).
inline void PrintVec(std::ostream* os, glm::vec2 v) { *os << "(" << v.x << ", " << v.y << ")"; }

struct RectLayout {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};
};

inline void PrintTo(const RectLayout& s, std::ostream* os) {
  *os << "anchors ";
  PrintVec(os, s.anchorMin);
  *os << "..";
  PrintVec(os, s.anchorMax);
  *os << " pivot ";
  PrintVec(os, s.pivot);
  *os << " size delta ";
  PrintVec(os, s.sizeDelta);
  *os << " at ";
  PrintVec(os, s.anchoredPosition);
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() { Log::SetStderr(false); }
  ~UiTest() override {
    Screen::width = 1080;
    Screen::height = 1920;
    Log::SetStderr(true);
  }

  void SetScreen(int w, int h) {
    Screen::width = w;
    Screen::height = h;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kUiFrame);
  }
  // A canvas root at the present screen size.
  Canvas* MakeCanvas(const std::string& name = "Canvas") {
    SceneObject* o = Engine::CreateObject(name);
    o->AddComponent<UiRect>();
    return o->AddComponent<Canvas>();
  }
  UiRect* MakeRect(const std::string& name, SceneObject* parent, const RectLayout& s) {
    UiRect* r = Engine::CreateObject(name, parent)->AddComponent<UiRect>();
    r->anchorMin = s.anchorMin;
    r->anchorMax = s.anchorMax;
    r->pivot = s.pivot;
    r->sizeDelta = s.sizeDelta;
    r->anchoredPosition = s.anchoredPosition;
    r->SetAnchoredPosition(s.anchoredPosition);
    return r;
  }
  // Press at one pixel, release at another, a few frames apart.
  void Tap(glm::vec2 down, glm::vec2 up) {
    Input::QueuePointerDown(down);
    Frames(2);
    Input::QueuePointerMove(up);
    Input::QueuePointerUp(up);
    Frames(3);
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (auto& [level, text] : logged)
      if (level == LogLevel::Error) out.push_back(text);
    return out;
  }

  std::vector<std::pair<LogLevel, std::string>> logged;
  Subscription sink = Log::AddSink([this](LogLevel l, const std::string& t) { logged.emplace_back(l, t); });
  Engine engine{[] {
    EngineOptions options;
    options.contentFolder = kUiContent;
    return options;
  }()};
};

}  // namespace botyard::test
