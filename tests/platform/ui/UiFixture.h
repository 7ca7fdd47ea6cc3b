#pragma once
// The harness on the UI tests' own content folder, a screen size of the test's choosing (restored after),
// and helpers to build rects and to press at one pixel and release at another.
#include <ostream>
#include <string>

#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/Harness.h"

namespace botyard::test {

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

class UiTest : public HarnessTest {
 protected:
  UiTest() : HarnessTest({.content = TestContent("platform/ui/content")}) {}

  void SetScreen(int w, int h) {
    Screen::width = w;
    Screen::height = h;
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
    PointerDown(down, 2);
    Input::QueuePointerMove(up);
    PointerUp(up, 3);
  }
};

}  // namespace botyard::test
