// The canvas model: scaling to the screen, rect layout from anchors and pivots, and the screen-to-UI maths
// that the flying coins rely on.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "tests/platform/ui/UiFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct ScaleCase {
  int screenW, screenH;
  float scale, width, height;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.screenW << "x" << c.screenH << " screen: scale " << c.scale << ", canvas " << c.width << "x" << c.height;
}

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, FitsTheReferenceAreaAndCentresTheRoot) {
  const ScaleCase c = GetParam();
  SetScreen(c.screenW, c.screenH);
  Canvas* canvas = MakeCanvas();
  Frames(2);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
  EXPECT_NEAR(canvas->Width(), c.width, 1e-2f);
  EXPECT_NEAR(canvas->Height(), c.height, 1e-2f);
  UiRect* root = canvas->GetComponent<UiRect>();
  ExpectNear(root->Size(), {c.width, c.height}, "root size");
  ExpectNear(glm::vec2(root->transform().Position()), {c.width / 2, c.height / 2}, "root at the centre");
  glm::vec3 corners[4];
  root->WorldCorners(corners);
  ExpectNear(glm::vec2(corners[0]), {0, 0}, "bottom left");
  ExpectNear(glm::vec2(corners[2]), {c.width, c.height}, "top right");
  // The top-right canvas corner is the top-right pixel, and back.
  ExpectNear(canvas->CanvasToScreen(glm::vec2(corners[2])), {float(c.screenW), float(c.screenH)}, "to screen");
  ExpectNear(canvas->ScreenToCanvas({float(c.screenW) / 4, float(c.screenH) / 2}), {c.width / 4, c.height / 2},
             "to canvas");
}

INSTANTIATE_TEST_SUITE_P(CanvasScreens, CanvasScale,
                         ::testing::Values(ScaleCase{1080, 1920, 1.0f, 1080, 1920},
                                           ScaleCase{540, 960, 0.5f, 1080, 1920},
                                           // landscape: the height limits, 1080 / 1920 = 0.5625
                                           ScaleCase{1920, 1080, 0.5625f, 3413.333f, 1920},
                                           // a taller phone: the width limits, the canvas grows taller
                                           ScaleCase{1080, 2400, 1.0f, 1080, 2400}),
                         [](const auto& info) {
                           return "Screen" + std::to_string(info.param.screenW) + "x" +
                                  std::to_string(info.param.screenH);
                         });

struct LayoutCase {
  const char* name;
  RectLayout layout;
  glm::vec2 size, worldMin, worldMax;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name << ": ";
  PrintTo(c.layout, os);
}

class CanvasLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// On a 1080×1920 canvas whose root sits at (540, 960).
TEST_P(CanvasLayout, PlacesRectsFromAnchorsPivotAndAnchoredPosition) {
  const LayoutCase c = GetParam();
  Canvas* canvas = MakeCanvas();
  UiRect* r = MakeRect(c.name, canvas->gameObject(), c.layout);
  ExpectNear(r->Size(), c.size, "size");
  glm::vec3 corners[4];
  r->WorldCorners(corners);
  ExpectNear(glm::vec2(corners[0]), c.worldMin, "bottom left");
  ExpectNear(glm::vec2(corners[1]), {c.worldMax.x, c.worldMin.y}, "bottom right");
  ExpectNear(glm::vec2(corners[2]), c.worldMax, "top right");
  ExpectNear(r->AnchoredPosition(), c.layout.anchoredPosition, "anchored position reads back");
  EXPECT_TRUE(r->ContainsWorldPoint((c.worldMin + c.worldMax) * 0.5f));
  EXPECT_FALSE(r->ContainsWorldPoint(c.worldMax + glm::vec2(1)));
}

INSTANTIATE_TEST_SUITE_P(
    CanvasRects, CanvasLayout,
    ::testing::Values(
        LayoutCase{"Centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}},
                   {200, 100}, {440, 910}, {640, 1010}},
        LayoutCase{"CentredOffsetPivotLeft", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {200, 100}, {10, -20}},
                   {200, 100}, {550, 890}, {750, 990}},
        LayoutCase{"TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30}},
                   {200, 100}, {860, 1790}, {1060, 1890}},
        LayoutCase{"StretchedWithMargins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}},
                   {980, 1720}, {50, 100}, {1030, 1820}},
        // anchored to the bottom edge, stretched across: the reference point is the bottom centre
        LayoutCase{"BottomBar", {{0, 0}, {1, 0}, {0.5f, 0}, {-40, 150}, {0, 10}},
                   {1040, 150}, {20, 10}, {1060, 160}}),
    ByCaseName());

TEST_F(CanvasLayout, NestsInsideTheParentRect) {
  Canvas* canvas = MakeCanvas();
  UiRect* corner = MakeRect("Corner", canvas->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30}});
  UiRect* inner = MakeRect("Inner", corner->gameObject(), {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10}});
  UiRect* fill = MakeRect("Fill", corner->gameObject(), {{0, 0}, {0.5f, 1}, {0, 0}, {0, -20}, {0, 10}});
  glm::vec3 c[4];
  inner->WorldCorners(c);
  ExpectNear(glm::vec2(c[0]), {870, 1800}, "inner bottom left");  // parent's bottom left (860, 1790) + 10
  ExpectNear(fill->Size(), {100, 80}, "half the parent's width, its height less 20");
  fill->WorldCorners(c);
  ExpectNear(glm::vec2(c[0]), {860, 1800}, "fill bottom left");
  // The child follows a parent moved through its transform.
  corner->transform().localPosition += glm::vec3(-100, 0, 0);
  inner->WorldCorners(c);
  ExpectNear(glm::vec2(c[0]), {770, 1800}, "after the parent moved");
}

TEST_F(CanvasLayout, TransformIsTheSourceOfTruth) {
  Canvas* canvas = MakeCanvas();
  UiRect* r = MakeRect("Gem", canvas->gameObject(), {{1, 0}, {1, 0}, {0.5f, 0.5f}, {64, 64}, {0, 0}});
  r->transform().SetPosition({700, 300, 0});
  ExpectNear(r->AnchoredPosition(), {700 - 1080, 300}, "anchored position derived from the world position");
  r->SetAnchoredPosition({-100, 50});
  ExpectNear(glm::vec2(r->transform().Position()), {980, 50}, "world position from the anchored position");
  EXPECT_EQ(r->transform().localPosition.z, 0.0f);
}

TEST_F(CanvasLayout, ContainsFollowsRotationAndScale) {
  Canvas* canvas = MakeCanvas();
  UiRect* r = MakeRect("Bar", canvas->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}, {0, 0}});
  r->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  EXPECT_TRUE(r->ContainsWorldPoint({540, 960 + 150}));   // the long side now points up
  EXPECT_FALSE(r->ContainsWorldPoint({540 + 150, 960}));
  r->transform().localScale = glm::vec3(0.5f);
  EXPECT_FALSE(r->ContainsWorldPoint({540, 960 + 150}));
  EXPECT_TRUE(r->ContainsWorldPoint({540, 960 + 90}));
}

class CanvasResize : public UiTest {};

TEST_F(CanvasResize, EdgeAnchoredRectsFollowTheirEdgeAndStretchedOnesTheirSize) {
  Canvas* canvas = MakeCanvas();
  UiRect* corner = MakeRect("Corner", canvas->gameObject(), {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -30}});
  UiRect* full = MakeRect("Full", canvas->gameObject(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Frames(2);
  SetScreen(1920, 1080);  // turned to landscape: the canvas becomes 3413.33 × 1920
  Frames(1);
  const float w = 1920.0f / 0.5625f;
  ExpectNear(corner->AnchoredPosition(), {-20, -30}, "anchored position kept");
  ExpectNear(glm::vec2(corner->transform().Position()), {w - 20, 1890}, "still 20 from the right edge");
  ExpectNear(full->Size(), {w, 1920}, "stretched rect follows");
  ExpectNear(glm::vec2(full->transform().Position()), {w / 2, 960}, "stretched rect centred");
}

TEST_F(CanvasResize, ContentAnchoredPositionsApplyOnCreationEvenWhenActivatedLater) {
  SetScreen(540, 960);  // scale 0.5; the canvas is still 1080 × 1920
  ASSERT_TRUE(engine->LoadSceneNow("layout"));
  SceneObject* corner = Engine::Find("Corner");
  ASSERT_NE(corner, nullptr);
  ExpectNear(glm::vec2(corner->transform.Position()), {1060, 1890}, "authored anchored position");
  SetScreen(1920, 1080);
  Frames(2);
  SceneObject* later = Engine::Find("Canvas")->FindChild("Later");
  later->SetActive(true);  // created now, on the landscape canvas
  ExpectNear(glm::vec2(later->transform.Position()), {100, 200}, "bottom-left anchored, placed when created");
  EXPECT_TRUE(Errors().empty());
}

// The flying gem's placement: a world point seen by the camera at pixel s becomes the anchored position
//   (s.x × W / Pw − Dx / 2, s.y × H / Ph − Dy / 2)
// with W×H the canvas rect's size, Pw×Ph the camera's pixel size and D the canvas's size delta. A gem with
// that anchored position under the full-screen GUI rect must sit exactly under s.
struct ScreenPosCase {
  const char* name;
  int screenW, screenH;
  glm::vec2 pixel, anchored;
};

void PrintTo(const ScreenPosCase& c, std::ostream* os) {
  *os << c.name << ": " << c.screenW << "x" << c.screenH << " screen, pixel ";
  PrintVec(os, c.pixel);
}

class CanvasScreenPos : public UiTest, public ::testing::WithParamInterface<ScreenPosCase> {};

TEST_P(CanvasScreenPos, GemLandsUnderTheProjectedPoint) {
  const ScreenPosCase c = GetParam();
  SetScreen(c.screenW, c.screenH);
  ASSERT_TRUE(engine->LoadSceneNow("layout"));
  Frames(1);
  SceneObject* canvasObject = Engine::Find("Canvas");
  Canvas* canvas = canvasObject->GetComponent<Canvas>();
  UiRect* canvasRect = canvasObject->GetComponent<UiRect>();
  const glm::vec2 wh = canvasRect->Size(), d = canvasRect->sizeDelta;
  const glm::vec2 p(float(c.screenW), float(c.screenH));
  const glm::vec2 anchored = c.pixel * wh / p - d * 0.5f;
  ExpectNear(anchored, c.anchored, "the formula on the canvas model");

  // As SpawnCoin does it: clone, put under GUI keeping the world pose, then set the anchored position.
  Template coin = engine->GetContent().FindTemplate("FlyingCoin");
  SceneObject* gem = Engine::Clone(coin, glm::vec3(5, 5, 0), glm::quat(1, 0, 0, 0));
  gem->SetParent(Engine::Find("GUI"), true);
  gem->GetComponent<UiRect>()->SetAnchoredPosition(anchored);
  const glm::vec2 world(gem->transform.Position());
  ExpectNear(world, canvas->ScreenToCanvas(c.pixel), "gem at the canvas point of the pixel");
  ExpectNear(canvas->CanvasToScreen(world), c.pixel, "and drawn at that pixel");
  EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CanvasPoints, CanvasScreenPos,
    ::testing::Values(
        // The world point (1, 2, −4) seen from the origin along −z with a 90° vertical field of view on a
        // 540×960 screen: ndc = (1 / (4 × 0.5625), 2 / 4) = (0.444, 0.5), so the pixel is
        // ((0.444 + 1) / 2 × 540, (0.5 + 1) / 2 × 960) = (390, 720); at scale 0.5 that is (780, 1440) on the
        // canvas, (240, 480) from its centre.
        ScreenPosCase{"PortraitHalfScale", 540, 960, {390, 720}, {240, 480}},
        ScreenPosCase{"PortraitFullScale", 1080, 1920, {0, 1920}, {-540, 960}},
        // landscape: canvas 3413.33 × 1920, so the pixel (1440, 270) is (2560, 480) on the canvas
        ScreenPosCase{"Landscape", 1920, 1080, {1440, 270}, {2560 - 1706.667f, 480 - 960}}),
    ByCaseName());

TEST_F(CanvasScreenPos, ATemplateClonedAtAPositionKeepsItUntilReparented) {
  ASSERT_TRUE(engine->LoadSceneNow("layout"));
  Frames(1);
  // As the payout burst does it: clone at the spreader's world position, then move under the spreader.
  SceneObject* spreader = Engine::Find("Corner");
  const glm::vec3 at = spreader->transform.Position();
  SceneObject* coin = Engine::Clone(engine->GetContent().FindTemplate("FlyingCoin"), at, glm::quat(1, 0, 0, 0));
  ExpectNear(glm::vec2(coin->transform.Position()), glm::vec2(at), "kept where it was cloned");
  coin->SetParent(spreader, true);
  ExpectNear(glm::vec2(coin->transform.Position()), glm::vec2(at), "and where it was re-parented");
  ExpectNear(glm::vec2(coin->transform.localPosition), {0, 0}, "at the spreader's pivot");
}

}  // namespace
}  // namespace botyard::test
