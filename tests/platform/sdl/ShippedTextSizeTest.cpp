// Every text of the shipped game scene's panels, in every language at both text sizes, shown one panel at a
// time on the screens of the phones and tablets we ship to, measured with the real font (its outline too):
// big enough to read (12 CSS pixels in a phone's browser, a 60th of the screen's height in a window,
// whichever is more) and drawn whole, at its own size, inside its card with room to spare. The texts the code
// sets in a box (a loss's cause, a switch's OFF, a skin's price) are each put in their box in turn. In
// landscape the game is behind the turn-upright screen, whose own texts must read.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/DataLock.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "platform/core/Strings.h"
#include "platform/sdl/TextCache.h"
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

const ScreenSize kSizes[] = {{1080, 1920}, {390, 844}, {320, 568}, {1536, 2048}, {844, 390}};

struct Case {
  ScreenSize size;
  std::string language;
  bool largeText = false;
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.size.w << "x" << c.size.h << " " << c.language << (c.largeText ? " larger text" : "");
}

std::vector<Case> Cases() {
  std::vector<Case> out;
  std::ifstream in(test::kShippedContent + "/strings/languages.json");
  const nlohmann::json languages = nlohmann::json::parse(in, nullptr, false);
  for (const ScreenSize& size : kSizes)
    for (const auto& code : languages.is_array() ? languages : nlohmann::json::array({"en"}))
      for (bool large : {false, true}) out.push_back({size, code.get<std::string>(), large});
  return out;
}

// What the code puts in a box, beside what the box was authored with: every text it can set there.
struct Variant {
  std::string path;  // below the canvas
  std::string key;   // of the string table; "=TEXT": a text as it stands (a language's own name)
  std::vector<StringArg> args;  // an argument "PRICE" is a five-digit price, written the language's way
};
std::vector<Variant> Variants() {
  std::vector<Variant> out;
  const std::string settings = "SettingsPanel/Sheet/Sound/";
  for (const auto& [row, title] : {std::pair{"Sound", "settings.sound"}, {"Music", "settings.music"},
                                   {"Vibration", "settings.vibrate"}, {"LargeText", "settings.largeText"},
                                   {"ReduceMotion", "settings.reduceMotion"}, {"HighContrast", "settings.highContrast"}})
    for (const char* state : {".on", ".off"})
      out.push_back({settings + row + "/Body/Label", std::string(title) + state, {}});
  for (const char* side : {".left", ".right"})
    out.push_back({settings + "JoystickSide/Body/Label", std::string("settings.joystickSide") + side, {}});
  for (const char* key : {"over.tower", "over.factory", "over.demoWon", "over.demoLost"})
    out.push_back({"GameOverPanel/Card/Cause", key, {}});
  for (const char* key : {"hud.level", "hud.bonus"}) out.push_back({"HUD/LevelBar/Caption", key, {}});
  out.push_back({"LevelCompletePanel/ShareButton/Body/Label", "complete.share", {}});
  for (const char* key : {"complete.linkCopied", "complete.linkInLog"})
    out.push_back({"LevelCompletePanel/ShareNotice", key, {}});
  // One of each plural form, and numbers wider than the game will reach.
  for (int n : {1, 2, 5, 22}) {
    out.push_back({"LevelCompletePanel/Title/NewStars/Text", "complete.newStars", {{"n", n}}});
    out.push_back({"LevelMap/TopBar/Chest", "map.starsToChest", {{"n", n}}});
  }
  out.push_back({"LevelMap/TopBar/Chest", "map.chestDue", {}});
  out.push_back({"ChestPanel/MoreKeys/Body/Label", "chest.keysFree", {{"n", 3}}});
  out.push_back({"ChestPanel/MoreKeys/Body/Label", "chest.keysPrice", {{"n", 3}, {"price", "PRICE"}}});
  for (const char* key : {"skins.inUse", "skins.tapToUse", "skins.buy", "skins.need"})
    out.push_back({"SkinsPanel/Sheet/Cards/Card0/Status", key, {{"price", "PRICE"}}});
  return out;
}

// A text keeps this much of its font size clear of its card's left and right edges (the rounded ends of a
// pill take about that), and this much above and below its lines of one em each.
constexpr float kSideRoom = 0.2f;
constexpr float kLineRoom = 0.1f;
// An image at least this opaque behind a text is its card; fainter ones are shades.
constexpr float kCardAlpha = 0.5f;
// The least share of its size a text may be narrowed to, to fit its box (see UiText: the renderer does it).
constexpr float kShrinkFloor = 0.8f;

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

class ShippedTextSizeTest : public test::HarnessTest, public ::testing::WithParamInterface<Case> {
 protected:
  ShippedTextSizeTest() : HarnessTest({.startEngine = false}) {}
  ~ShippedTextSizeTest() override {
    Strings::Use("en");
    UiText::textScale = 1.0f;
  }

  ScreenSize Size() const { return GetParam().size; }
  float MinimumPixels() const { return std::max(12.0f, float(Size().h) / 60.0f); }

  // After StartEngine: the case's language and text size.
  void UseCase() {
    ASSERT_TRUE(Strings::Use(GetParam().language));
    UiText::textScale = GetParam().largeText ? UiText::kLargeTextScale : 1.0f;
  }

  // Each text the code may set in a box of `panel`, put there in turn.
  void CheckVariants(SceneObject* panel, std::vector<std::string>& problems, float& smallest) {
    std::vector<Variant> variants = Variants();
    if (panel->name == "SettingsPanel")
      for (const std::string& code : Strings::Languages())
        variants.push_back({"SettingsPanel/Sheet/Sound/Language/Body/Label", "=" + Strings::Find(code)->name, {}});
    for (const Variant& v : variants) {
      if (v.path.rfind(panel->name + "/", 0) != 0) continue;
      SceneObject* o = At("Canvas/" + v.path);
      UiText* text = o ? o->GetComponent<UiText>() : nullptr;
      if (!text) {
        problems.push_back(v.path + ": no text there");
        continue;
      }
      if (!o->activeInHierarchy()) {
        // A control the panel shows only at times (SHARE after a recorded win): it and the parts above it.
        for (SceneObject* up = o; up && up != panel; up = up->Parent()) up->SetActive(true);
        Frames(60);  // popped in
      }
      const std::string authored = text->text;
      std::vector<StringArg> args = v.args;
      for (StringArg& a : args)
        if (a.value == std::variant<int64_t, std::string>(std::string("PRICE"))) a.value = Strings::Number(12500);
      text->text = v.key[0] == '=' ? v.key.substr(1) : Strings::Format(v.key, args);
      CheckTexts(o, problems, smallest);
      text->text = authored;
    }
  }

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
      if (root && owner != root && !owner->IsDescendantOf(root)) continue;  // a variant's root is its own text
      const std::string name = owner->Path() + " \"" + item.text + "\"";
      // The outline is stroked around the letters: it is part of what must fit.
      const int outline = item.outline ? TextCache::OutlinePixels(int(std::lround(item.fontSize * scale))) : 0;
      const float pixels = item.fontSize * scale;
      const Box rect = PixelBox(item, scale);
      const glm::vec2 fill(font.Size(item.text, int(std::lround(pixels))));
      // A text wider than its box is drawn narrower, to fit (the renderer scales it to the box's width): that
      // is the size the player reads, and it may give up only a little of the size the box was made for.
      const float width = rect.max.x - rect.min.x;
      const float shrink = fill.x > width ? width / fill.x : 1.0f;
      const float drawn = pixels * shrink;
      const float authored = item.source ? static_cast<const UiText*>(item.source)->fontSize * scale : pixels;
      smallest = std::min(smallest, drawn);
      if (drawn + 1e-3f < std::max(MinimumPixels(), kShrinkFloor * authored)) {
        problems.push_back(name + ": " + std::to_string(int(fill.x)) + " px wide in a box of " +
                           std::to_string(int(width)) + ", drawn at " + std::to_string(drawn) + " px (at least " +
                           std::to_string(std::max(MinimumPixels(), kShrinkFloor * authored)) + ")");
        continue;
      }
      // Lines of one em each: the font's line spacing beyond that is air, not ink. The outline is stroked
      // around the letters and must keep clear of the card too.
      const int lines = int(std::count(item.text.begin(), item.text.end(), '\n')) + 1;
      const glm::vec2 inked(fill.x * shrink, std::min(fill.y * shrink, float(lines) * drawn));
      if (inked.y > rect.max.y - rect.min.y + 0.5f) {
        problems.push_back(name + ": " + std::to_string(int(inked.x)) + "x" + std::to_string(int(inked.y)) +
                           " px does not fit its box " + Describe(rect) + " (drawn at " + std::to_string(drawn) +
                           " px)");
        continue;
      }
      const glm::vec2 size = inked + glm::vec2(2.0f * float(outline) * shrink);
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
      const float side = kSideRoom * drawn;
      const glm::vec2 room(side, kLineRoom * drawn);
      const Box inner{card.min + room, card.max - room};
      const Box letters = Placed(rect, inked, item.horizontal, item.vertical);
      if (!inner.Holds(letters) || !screen.Holds(text))
        problems.push_back(name + ": drawn at " + Describe(text) + ", not clear of its card " + Describe(card));
    }
  }

  TextMeasure font{test::kShippedContent + "/fonts/DejaVuSans-Bold.ttf"};
};

TEST_P(ShippedTextSizeTest, EveryPanelsTextsReadAndFitTheirCards) {
  ASSERT_TRUE(font.HasFont());
  Screen::width = Size().w;
  Screen::height = Size().h;
  StartEngine();
  UseCase();
  LoadScene("game");
  Frames(2);
  SceneObject* canvas = At("Canvas");
  ASSERT_NE(canvas, nullptr);
  std::vector<std::string> problems;
  float smallest = 1e9f;
  if (Size().w > Size().h) {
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
      CheckVariants(panel, problems, smallest);
    }
  }
  std::cout << "smallest text at " << Size().w << "x" << Size().h << ": " << smallest << " px\n";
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
  Screen::width = Size().w;
  Screen::height = Size().h;
  StartEngine();
  UseCase();
  Settings::Open(data.Path().string());
  LoadScene("game");
  Frames(30);
  SceneObject* screen = At("OpenElsewhere/Screen");
  ASSERT_TRUE(screen && screen->activeInHierarchy());
  std::vector<std::string> problems;
  float smallest = 1e9f;
  CheckTexts(screen, problems, smallest);
  // The window's title and the lines after PLAY HERE, in the same boxes.
  for (const auto& [path, key] : {std::pair{"Screen/Sheet/Title", "tab.windowTitle"}, {"Screen/Sheet/Line", "tab.waiting"},
                                  {"Screen/Sheet/Line", "tab.windowWaiting"}}) {
    SceneObject* o = At(std::string("OpenElsewhere/") + path);
    ASSERT_TRUE(o && o->GetComponent<UiText>());
    o->GetComponent<UiText>()->text = Strings::Text(key);
    CheckTexts(o, problems, smallest);
  }
  std::string all;
  for (const std::string& p : problems) all += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << problems.size() << " texts:" << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedTextSizeTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  const Case& c = info.param;
  std::string code = c.language;
  std::erase(code, '-');
  return std::to_string(c.size.w) + "x" + std::to_string(c.size.h) + "_" + code + (c.largeText ? "_large" : "");
});

}  // namespace
}  // namespace botyard
