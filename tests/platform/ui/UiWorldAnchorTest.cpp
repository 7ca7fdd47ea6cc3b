// A UI rect pinned to a world position: where the main camera sees the target, on the rect's canvas,
// after the game moved things this frame; and where it stays when there is nothing to follow.
#include "platform/ui/UiWorldAnchor.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "tests/platform/ui/UiFixture.h"

namespace botyard::test {
namespace {

// Moves its object during Update, as the game moves a robot or a tower.
class Mover : public Component {
 public:
  glm::vec3 to{0.0f};
  void Update() override { transform().SetPosition(to); }
};

// A camera at the origin looking along +z with a 90° vertical field of view: at depth 10 a portrait
// screen spans ±10 vertically and ±5.625 horizontally (aspect 1080 / 1920), so every canvas point below
// can be worked out by hand. The canvas is 1080 × 1920 units on both portrait screens used here.
class UiWorldAnchorTest : public UiTest {
 protected:
  UiWorldAnchorTest() {
    SceneObject* eye = Engine::CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>()->fieldOfView = 90.0f;
    canvas = MakeCanvas();
    thing = Engine::CreateObject("Tower");
    thing->transform.SetPosition({2.8125f, 5.0f, 10.0f});  // half way to the top right corner
    badge = MakeRect("Badge", canvas->gameObject(), {.sizeDelta = {200, 60}, .anchoredPosition = {-300, -500}});
    anchor = badge->gameObject()->AddComponent<UiWorldAnchor>();
  }
  glm::vec2 At() const { return glm::vec2(badge->transform().Position()); }

  Canvas* canvas;
  SceneObject* thing;
  UiRect* badge;
  UiWorldAnchor* anchor;
};

void ExpectAt(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

TEST_F(UiWorldAnchorTest, PutsTheRectWhereTheCameraSeesTheTargetPlusItsOffsetsOnEveryScreenSize) {
  struct Case {
    const char* what;
    glm::ivec2 screen;
    glm::vec3 worldOffset;
    glm::vec2 screenOffset;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {"the target itself", {1080, 1920}, {0, 0, 0}, {0, 0}, {810, 1440}},
      {"a half-size screen: the same canvas point", {540, 960}, {0, 0, 0}, {0, 0}, {810, 1440}},
      {"raised in the world to the top edge", {1080, 1920}, {0, 5, 0}, {0, 0}, {810, 1920}},
      {"then nudged on screen", {540, 960}, {0, 5, 0}, {-10, -40}, {800, 1880}},
  };
  anchor->Follow(thing);
  for (const Case& c : cases) {
    SetScreen(c.screen.x, c.screen.y);
    anchor->worldOffset = c.worldOffset;
    anchor->screenOffset = c.screenOffset;
    Frames(1);
    ExpectAt(At(), c.expected, c.what);
  }
}

TEST_F(UiWorldAnchorTest, FollowsATargetMovedThisFrameAndWorksUnderAMovedParentRect) {
  UiRect* holder = MakeRect("Holder", canvas->gameObject(), {.anchoredPosition = {250, -120}});
  badge->gameObject()->SetParent(holder->gameObject(), true);
  anchor->Follow(thing);
  thing->AddComponent<Mover>()->to = {-2.8125f, -5.0f, 10.0f};
  Frames(1);
  ExpectAt(At(), {270, 480}, "the rect's place on the canvas, whatever its parent");
}

TEST_F(UiWorldAnchorTest, StaysWhereItWasWhenTheTargetIsBehindTheCameraOrGoneAndFollowsAPointOnRequest) {
  anchor->Follow(thing);
  Frames(1);
  ExpectAt(At(), {810, 1440}, "following");

  // Mirrored through the centre, a point behind the camera would land on the opposite side of the screen.
  thing->transform.SetPosition({2.8125f, 5.0f, -10.0f});
  Frames(1);
  ExpectAt(At(), {810, 1440}, "behind the camera");

  Engine::Destroy(thing);
  Frames(2);
  ASSERT_FALSE(anchor->target);
  ExpectAt(At(), {810, 1440}, "target gone");

  anchor->FollowPoint({0, 0, 10});
  Frames(1);
  ExpectAt(At(), {540, 960}, "a world point: the centre of the screen");
}

TEST_F(UiWorldAnchorTest, KeepInsideHoldsTheWholeRectOnTheCanvasNearAnEdge) {
  anchor->Follow(thing);
  anchor->worldOffset = {2.8125f, 5.0f, 0.0f};  // the top right corner itself
  Frames(1);
  ExpectAt(At(), {1080, 1920}, "without: the pivot on the corner, three quarters of the rect off screen");
  anchor->keepInside = true;
  Frames(1);
  ExpectAt(At(), {980, 1890}, "inside: half the 200 × 60 rect in from each edge");
}

}  // namespace
}  // namespace botyard::test
