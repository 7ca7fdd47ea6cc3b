// What the renderer is handed: draw order, group alpha, corners, fills and text settings; and native sizes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

// These tests build small canvases and compare what UiDrawOrder collects from them with values
// worked out by hand. The fixture makes one canvas up front, each test hangs images, texts and
// groups below it, and Items() then takes a fresh snapshot, so a change made after one snapshot
// shows only in the next. Siblings come out in the order they were created, which is why tests can
// index the items directly. The native size tests at the end use their own fixture and look at the
// rect, not at draw items.
class UiDrawOrderTest : public UiTest {
 protected:
  UiDrawOrderTest() { canvas = MakeCanvas(); }
  UiImage* Image(const std::string& name, SceneObject* parent, const RectLayout& layout = {}) {
    return MakeRect(name, parent, layout)->gameObject()->AddComponent<UiImage>();
  }
  // Adds a new group on each call, so calling it twice on one object stacks two groups there.
  CanvasGroup* Group(SceneObject* o, float alpha) {
    CanvasGroup* g = o->AddComponent<CanvasGroup>();
    g->alpha = alpha;
    return g;
  }
  std::vector<UiDrawItem> Items() {
    std::vector<UiDrawItem> out;
    UiDrawOrder::Collect(*canvas, out);
    return out;
  }
  Canvas* canvas;
};

TEST_F(UiDrawOrderTest, GroupAlphaMultipliesDownTheTree) {
  SceneObject* panel = MakeRect("Panel", canvas->gameObject(), {})->gameObject();
  SceneObject* inner = MakeRect("Inner", panel, {})->gameObject();
  UiImage* deep = Image("Deep", inner);
  deep->color = {1, 0.5f, 0.25f, 0.8f};
  UiImage* beside = Image("Beside", canvas->gameObject());
  Group(panel, 0.5f);
  Group(inner, 0.5f);
  // Sits on the same object as an enabled group. Were it counted, the alpha would be 0.025 and not
  // 0.25.
  CanvasGroup* off = Group(inner, 0.1f);
  off->SetEnabled(false);  // a disabled group counts for nothing

  // Covers the groups alone, 0.5 × 0.5; the image's own 0.8 comes in only with the item's colour.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(deep->gameObject()), 0.25f);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(beside->gameObject()), 1.0f);
  auto items = Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].source, deep);
  // 0.8 × 0.25 = 0.2. Scaling by a power of two loses no float precision, so exact equality holds.
  EXPECT_EQ(items[0].colour, glm::vec4(1, 0.5f, 0.25f, 0.2f));  // only alpha is multiplied
  EXPECT_EQ(items[1].colour, glm::vec4(1));

  // A zero at the root reaches both images, and the items are dropped, not handed over fully
  // transparent.
  Group(canvas->gameObject(), 0.0f);
  EXPECT_TRUE(Items().empty());  // nothing left to see
}

TEST_F(UiDrawOrderTest, DepthFirstWithEachObjectBeforeItsChildren) {
  SceneObject* a = Image("A", canvas->gameObject())->gameObject();
  UiText* label = a->AddComponent<UiText>();
  label->text = "A";
  Image("A1", a);
  UiImage* hidden = Image("Hidden", a);
  // Two ways to be left out: here the whole object is inactive, on the next line only the image
  // component is disabled.
  hidden->gameObject()->SetActive(false);
  Image("Disabled", a)->SetEnabled(false);
  a->AddComponent<UiText>();  // empty text: nothing to draw
  Image("B", canvas->gameObject());
  MakeRect("NoImage", canvas->gameObject(), {});

  std::vector<std::string> order;
  for (auto& item : Items())
    order.push_back(static_cast<const Component*>(item.source)->gameObject()->name +
                    (item.kind == UiDrawKind::Text ? ":text" : ""));
  EXPECT_EQ(order, (std::vector<std::string>{"A", "A:text", "A1", "B"}));
}

TEST_F(UiDrawOrderTest, CornersCarryRotationAndScale) {
  UiImage* bar = Image("Bar", canvas->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {200, 20}, {0, 0}});
  bar->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  bar->transform().localScale = glm::vec3(0.5f);
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  // Pivot on the left edge at (540, 960); turned a quarter to point up, half size: 100 long, 10 wide.
  const glm::vec2 expected[4] = {{545, 960}, {545, 1060}, {535, 1060}, {535, 960}};
  // Corners run bottom left, bottom right, top right, top left in the rect's own frame. The bottom
  // right one is (200, -10) from the pivot, (100, -5) at half scale, (5, 100) after the quarter
  // turn, hence (545, 1060).
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(items[0].corners[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(items[0].corners[i].y, expected[i].y, 1e-3f) << i;
  }
  EXPECT_FLOAT_EQ(items[0].scale, 0.5f);
}

TEST_F(UiDrawOrderTest, FillsAndTextSettingsTranslate) {
  UiImage* simple = Image("Simple", canvas->gameObject());
  simple->fillAmount = 0.3f;  // ignored unless the image is Filled
  UiImage* bar = Image("Bar", canvas->gameObject());
  bar->imageType = ImageType::Filled;
  bar->fillMethod = FillMethod::Radial360;
  bar->fillOrigin = 2;
  bar->fillClockwise = false;
  // Out of range on purpose: the item must carry it clamped to 1.
  bar->fillAmount = 1.5f;
  UiImage* panel = Image("Panel", canvas->gameObject());
  panel->imageType = ImageType::Sliced;
  UiText* text = MakeRect("Text", canvas->gameObject(), {})->gameObject()->AddComponent<UiText>();
  text->text = "12";
  text->alignment = TextAlign::LowerRight;
  text->fontSize = 40;
  text->outline = true;
  // The scale ends up in the item's font size: 40 × 1.5 = 60.
  text->transform().localScale = glm::vec3(1.5f);

  auto items = Items();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].fill, UiDrawFill::None);
  EXPECT_EQ(items[1].fill, UiDrawFill::Radial360);
  EXPECT_EQ(items[1].fillOrigin, 2);
  EXPECT_FALSE(items[1].fillClockwise);
  EXPECT_FLOAT_EQ(items[1].fillAmount, 1.0f);
  EXPECT_TRUE(items[2].sliced);
  // One alignment value splits into two axes; End means right horizontally and bottom vertically.
  EXPECT_EQ(items[3].horizontal, UiDrawAlign::End);
  EXPECT_EQ(items[3].vertical, UiDrawAlign::End);
  EXPECT_FLOAT_EQ(items[3].fontSize, 60.0f);
  EXPECT_TRUE(items[3].outline);
}

TEST_F(UiDrawOrderTest, PreservedAspectFitsTheSpriteInsideTheRect) {
  UiImage* badge = Image("Badge", canvas->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}});
  badge->sprite = "badge";  // 40 × 24
  // The tighter axis sets the scale: min(100 / 40, 100 / 24) = 2.5, giving 100 × 60. Around the
  // centre at y 960 that spans 930 to 990.
  badge->preserveAspect = true;
  auto items = Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NEAR(items[0].corners[0].x, 490, 1e-3f);
  EXPECT_NEAR(items[0].corners[0].y, 930, 1e-3f);  // 100 × 60, centred
  EXPECT_NEAR(items[0].corners[2].y, 990, 1e-3f);
}

TEST_F(UiDrawOrderTest, CanvasesAreDrawnBySortOrder) {
  Canvas* top = MakeCanvas("Top");
  top->sortOrder = 2;
  Canvas* bottom = MakeCanvas("Bottom");
  bottom->sortOrder = -1;
  // Lowest first, so later canvases cover earlier ones. The fixture's canvas keeps its default
  // order and falls between -1 and 2.
  EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{bottom, canvas, top}));
  // Created before the bottom image, so creation order alone would give the wrong result.
  Image("OnTop", top->gameObject());
  Image("OnBottom", bottom->gameObject());
  std::vector<UiDrawItem> all;
  UiDrawOrder::CollectAll(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(static_cast<const Component*>(all[0].source)->gameObject()->name, "OnBottom");
}

// One sprite on one layout; sizeDelta is the value expected afterwards, while the starting one is
// inside layout.
struct NativeCase {
  const char* name;
  RectLayout layout;
  const char* sprite;
  glm::vec2 sizeDelta;
  bool error;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// NativeCase.
void PrintTo(const NativeCase& c, std::ostream* os) {
  *os << c.name << ": sprite \"" << c.sprite << "\", ";
  PrintTo(c.layout, os);
}

class UiImageNativeSize : public UiTest, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(UiImageNativeSize, SizesTheRectToTheSprite) {
  const NativeCase c = GetParam();
  Canvas* canvas = MakeCanvas();
  UiRect* rect = MakeRect("Image", canvas->gameObject(), c.layout);
  UiImage* image = rect->gameObject()->AddComponent<UiImage>();
  image->sprite = c.sprite;
  image->SetNativeSize();
  // The size delta is the sprite's size less the span between the anchors: 40 - 1080 = -1040
  // across when stretched, plain 40 when the anchors coincide. An unknown sprite leaves the
  // layout's default 100 × 100.
  EXPECT_EQ(rect->sizeDelta, c.sizeDelta);
  EXPECT_EQ(Errors().size(), c.error ? 1u : 0u);
  if (!c.error) {
    // Checks the resulting size as well, since a stretched rect's delta alone doesn't show it. An
    // unknown sprite has no native size to compare with.
    EXPECT_EQ(rect->Size(), glm::vec2(UiImage::Sprites().NativeSize(c.sprite)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    UiSprites, UiImageNativeSize,
    ::testing::Values(NativeCase{"Centred", {}, "badge", {40, 24}, false},
                      NativeCase{"Tall", {}, "tall", {20, 80}, false},
                      // stretched across the 1080 × 1920 canvas: the size delta makes up the difference
                      NativeCase{"Stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, "badge",
                                 {40 - 1080, 24 - 1920}, false},
                      NativeCase{"UnknownSpriteKeepsTheSize", {}, "nothing", {100, 100}, true}),
    ByCaseName());

// A plain TEST_F on the parameterised fixture: it runs once and must not call GetParam().
TEST_F(UiImageNativeSize, WithoutARectIsReported) {
  UiImage* image = Engine::CreateObject("Loose")->AddComponent<UiImage>();
  image->sprite = "badge";
  image->SetNativeSize();
  ASSERT_EQ(Errors().size(), 1u);
  // The message has to name the object, so that the faulty one can be found in a scene.
  EXPECT_NE(Errors()[0].find("Loose"), std::string::npos);
}

}  // namespace
}  // namespace botyard::test
