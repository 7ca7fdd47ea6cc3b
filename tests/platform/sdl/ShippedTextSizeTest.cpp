// Every text of the shipped game scene's panels, shown one panel at a time on the screens of the phones and
// tablets we ship to, measured with the real font: big enough to read (12 CSS pixels in a phone's browser, a
// 60th of the screen's height in a window, whichever is more) and drawn whole, at its own size, inside its
// card with room to spare. In landscape the game is behind the turn-upright screen, whose own texts must read.
#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataLock.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "platform/sdl/TextMeasure.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiText.h"
#include "tests/support/Harness.h"
#include "tests/support/OtherCopy.h"

namespace botyard {
namespace {

struct ScreenSize {
  int w, h;
};
void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

const ScreenSize kSizes[] = {{1080, 1920}, {390, 844}, {320, 568}, {1536, 2048}, {844, 390}};

// A text keeps this much of its font size clear of its card's left and right edges (the rounded ends of a
// pill take about that), and this much above and below its lines of one em each.
constexpr float kSideRoom = 0.2f;
constexpr float kLineRoom = 0.1f;
// An image at least this opaque behind a text is its card; fainter ones are shades.
constexpr float kCardAlpha = 0.5f;

struct Box {
  glm::vec2 min{0.0f}, max{0.0f};
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  bool Holds(const Box& b) const { return b.min.x >= min.x && b.min.y >= min.y && b.max.x <= max.x && b.max.y <= max.y; }
};

// Pixels of an unrotated item's rect.
Box PixelBox(const UiDrawItem& item, float scale) {
  Box b{glm::vec2(item.corners[0]) * scale, glm::vec2(item.corners[2]) * scale};
  return {glm::min(b.min, b.max), glm::max(b.min, b.max)};
}

// Where the renderer puts a text of `size` pixels in its rect, by its alignment.
Box Placed(const Box& rect, glm::vec2 size, UiDrawAlign horizontal, UiDrawAlign vertical) {
  const glm::vec2 room = rect.max - rect.min - size;
  const float x = horizontal == UiDrawAlign::Start ? 0.0f : horizontal == UiDrawAlign::End ? room.x : room.x * 0.5f;
  const float y = vertical == UiDrawAlign::Start ? room.y : vertical == UiDrawAlign::End ? 0.0f : room.y * 0.5f;
  const glm::vec2 at = rect.min + glm::vec2(x, y);
  return {at, at + size};
}

std::string Describe(const Box& b) {
  std::ostringstream s;
  s << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
  return s.str();
}

class ShippedTextSizeTest : public test::HarnessTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  ShippedTextSizeTest() : HarnessTest({.startEngine = false}) {}

  float MinimumPixels() const { return std::max(12.0f, float(GetParam().h) / 60.0f); }

  // The problems of every text drawn now under `root` (every canvas when null), at most one line each.
  void CheckTexts(const SceneObject* root, std::vector<std::string>& problems, float& smallest) {
    std::vector<UiDrawItem> items;
    UiDrawOrder::CollectAll(items);
    const Canvas* canvas = Canvas::Main();
    ASSERT_NE(canvas, nullptr);
    const float scale = canvas->ScaleFactor();
    const Box screen{{0.0f, 0.0f}, {float(Screen::width), float(Screen::height)}};
    for (size_t i = 0; i < items.size(); ++i) {
      const UiDrawItem& item = items[i];
      if (item.kind != UiDrawKind::Text || item.colour.w < 0.05f) continue;
      const SceneObject* owner = item.source->gameObject();
      if (root && !owner->IsDescendantOf(root)) continue;
      const std::string name = owner->Path() + " \"" + item.text + "\"";
      const float pixels = item.fontSize * scale;
      const Box rect = PixelBox(item, scale);
      const glm::vec2 measured(font.Size(item.text, int(std::lround(pixels))));
      // A text wider than its box is drawn smaller, to fit: that is the size the player reads.
      const float width = rect.max.x - rect.min.x;
      const float drawn = measured.x > width ? pixels * width / measured.x : pixels;
      smallest = std::min(smallest, drawn);
      if (pixels + 1e-3f < MinimumPixels()) {
        problems.push_back(name + ": " + std::to_string(pixels) + " px, under " + std::to_string(MinimumPixels()));
        continue;
      }
      // Lines of one em each: the font's line spacing beyond that is air, not ink.
      const int lines = int(std::count(item.text.begin(), item.text.end(), '\n')) + 1;
      const glm::vec2 size(measured.x, std::min(measured.y, float(lines) * pixels));
      if (size.x > width + 0.5f || size.y > rect.max.y - rect.min.y + 0.5f) {
        problems.push_back(name + ": " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) +
                           " px does not fit its box " + Describe(rect) + " (drawn at " + std::to_string(drawn) +
                           " px)");
        continue;
      }
      const Box text = Placed(rect, size, item.horizontal, item.vertical);
      // Its card: the topmost opaque enough image drawn before it under the middle of the text.
      Box card = screen;
      for (size_t j = i; j-- > 0;) {
        const UiDrawItem& under = items[j];
        if (under.kind != UiDrawKind::Image || under.colour.w < kCardAlpha) continue;
        const Box b = PixelBox(under, scale);
        if (b.Contains((text.min + text.max) * 0.5f)) {
          card = b;
          break;
        }
      }
      const float side = kSideRoom * pixels;
      const glm::vec2 room(side, kLineRoom * pixels);
      const Box inner{card.min + room, card.max - room};
      if (!inner.Holds(text) || !screen.Holds(text))
        problems.push_back(name + ": drawn at " + Describe(text) + ", not clear of its card " + Describe(card));
    }
  }

  TextMeasure font{test::kShippedContent + "/fonts/DejaVuSans-Bold.ttf"};
};

TEST_P(ShippedTextSizeTest, EveryPanelsTextsReadAndFitTheirCards) {
  ASSERT_TRUE(font.HasFont());
  Screen::width = GetParam().w;
  Screen::height = GetParam().h;
  StartEngine();
  LoadScene("game");
  Frames(2);
  SceneObject* canvas = At("Canvas");
  ASSERT_NE(canvas, nullptr);
  std::vector<std::string> problems;
  float smallest = 1e9f;
  if (GetParam().w > GetParam().h) {
    // Behind the turn-upright screen: only it is seen, and it hides everything else.
    SceneObject* upright = At("TurnUpright");
    ASSERT_NE(upright, nullptr);
    Frames(30);
    CheckTexts(upright, problems, smallest);
  } else {
    std::vector<SceneObject*> panels;
    for (const auto& child : canvas->Children())
      if (child->GetComponentInChildren<UiText>(true)) panels.push_back(child.get());
    ASSERT_GE(panels.size(), 8u);
    for (SceneObject* panel : panels) {
      for (SceneObject* other : panels) other->SetActive(other == panel);
      // Every control in: pop-ins and slides end within a second and a half.
      Frames(90);
      CheckTexts(panel, problems, smallest);
    }
  }
  std::cout << "smallest text at " << GetParam().w << "x" << GetParam().h << ": " << smallest << " px\n";
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " texts:" << all;
}

// The screen of a game another copy keeps (a child holding the data folder's lock), over everything.
TEST_P(ShippedTextSizeTest, TheOtherTabScreensTextsReadAndFitItsCard) {
  ASSERT_TRUE(font.HasFont());
  const test::TestFolder data("textsize");
  test::OtherCopy other([dir = data.Path().string()] {
    auto* lock = new DataLock;  // held for as long as the child lives
    if (!lock->TryHold(dir)) ::_exit(1);
  });
  ASSERT_TRUE(other.Ready());
  Screen::width = GetParam().w;
  Screen::height = GetParam().h;
  StartEngine();
  Settings::Open(data.Path().string());
  LoadScene("game");
  Frames(30);
  SceneObject* screen = At("OpenElsewhere/Screen");
  ASSERT_TRUE(screen && screen->activeInHierarchy());
  std::vector<std::string> problems;
  float smallest = 1e9f;
  CheckTexts(screen, problems, smallest);
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " texts:" << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedTextSizeTest, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace botyard
