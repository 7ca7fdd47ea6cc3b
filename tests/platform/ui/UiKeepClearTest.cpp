// A tip that keeps off what the player must see: tagged meshes, drawn paths and other rects, as the camera
// shows them. It stays where it was authored when that is clear, else goes to the nearest clear place in
// its area, and stays authored when there is none.
#include "platform/ui/UiKeepClear.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/path/Path.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/ui/UiFixture.h"

namespace botyard::test {
namespace {

// The camera of UiWorldAnchorTest: at the origin, along +z, 90° vertically; at depth 10 the 1080 × 1920
// canvas spans x ±5.625 and y ±10, so a world point (x, y, 10) is canvas ((x / 5.625 + 1) 540, (y / 10 + 1) 960).
class UiKeepClearTest : public UiTest {
 protected:
  UiKeepClearTest() {
    SceneObject* eye = Engine::CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>()->fieldOfView = 90.0f;
    canvas = MakeCanvas();
    // A 2 × 2 tower in the middle of the screen: canvas 444..636 by 864..1056.
    SceneObject* tower = Engine::CreateObject("Tower");
    tower->tag = "Shield";
    SceneObject* body = Engine::CreateObject("Body", tower);
    body->AddComponent<MeshRenderer>();
    body->transform.SetPosition({0, 0, 10});
    body->transform.localScale = {2, 2, 0.001f};
    tip = MakeRect("Tip", canvas->gameObject(), {.sizeDelta = {300, 100}});
    keep = tip->gameObject()->AddComponent<UiKeepClear>();
    keep->avoidTag = "Shield";
    keep->margin = 16;
  }
  UiBox TipBox() const {
    glm::vec3 c[4];
    tip->WorldCorners(c);
    return {glm::vec2(c[0]), glm::vec2(c[2])};
  }
  static bool Clear(const UiBox& tip, const UiBox& obstacle, float margin) {
    return !UiBox{tip.min - glm::vec2(margin), tip.max + glm::vec2(margin)}.Overlaps(obstacle);
  }

  Canvas* canvas;
  UiRect* tip;
  UiKeepClear* keep;
};

TEST_F(UiKeepClearTest, MovesOffATowerToTheNearestClearPlaceAndStaysWhereItIsClear) {
  const UiBox tower{{444, 864}, {636, 1056}};
  struct Case {
    const char* what;
    glm::vec2 authored;
    bool moves;
  };
  const Case cases[] = {
      {"over the tower", {0, 0}, true},
      {"inside the tower's margin", {0, 160}, true},
      {"clear of it", {0, 600}, false},
      {"clear at the side", {380, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tip->anchoredPosition = c.authored;
    tip->SetAnchoredPosition(c.authored);
    ASSERT_TRUE(keep->Place());
    const glm::vec2 at = tip->AnchoredPosition();
    EXPECT_TRUE(Clear(TipBox(), tower, 16.0f));
    if (!c.moves) {
      EXPECT_EQ(at, c.authored);
      continue;
    }
    // Above or below the tower by the least that clears it (the tower's half height, the tip's, the
    // margin: 96 + 50 + 16), to within a step of the search; never round the side, which is further.
    EXPECT_GE(std::abs(at.y), 162.0f - 0.01f);
    EXPECT_LE(std::abs(at.y), 170.0f);
    if (c.authored.y > 0) {
      EXPECT_GT(at.y, 0.0f) << "the nearer side";
    }
    EXPECT_NEAR(at.x, c.authored.x, 8.0f);
  }
}

// What it avoids is looked up again only when the scene changes shape: a tower that comes, goes or is
// switched off moves the tip in the next frame all the same.
TEST_F(UiKeepClearTest, FollowsTowersThatComeAndGo) {
  const glm::vec2 authored{0, 600};
  tip->anchoredPosition = authored;
  tip->SetAnchoredPosition(authored);
  engine->Tick(0.02f);
  ASSERT_EQ(tip->AnchoredPosition(), authored);

  SceneObject* second = Engine::CreateObject("SecondTower");
  second->tag = "Shield";
  second->AddComponent<MeshRenderer>();
  second->transform.SetPosition({0, 6.25f, 10});  // canvas y 1560: under the tip
  second->transform.localScale = {2, 2, 0.001f};
  struct Step {
    const char* what;
    std::function<void()> change;
    bool atAuthored;
  };
  const Step steps[] = {
      {"a tower comes under the tip", [] {}, false},
      {"it is switched off", [&] { second->SetActive(false); }, true},
      {"and on again", [&] { second->SetActive(true); }, false},
      {"it goes", [&] { Engine::Destroy(second); }, true},
  };
  for (const Step& s : steps) {
    s.change();
    engine->Tick(0.02f);
    engine->Tick(0.02f);
    EXPECT_EQ(tip->AnchoredPosition() == authored, s.atAuthored) << s.what;
  }
}

TEST_F(UiKeepClearTest, AvoidsDrawnPathsAndOtherRectsButNotUntaggedThingsOrPathsNotDrawn) {
  SceneObject* road = Engine::CreateObject("Road");
  Path* path = road->AddComponent<Path>();
  path->points = {{-6, -5, 10}, {6, -5, 10}};  // across the screen at canvas y 480
  path->drawWidth = 1.0f;
  path->Rebuild();
  SceneObject* hidden = Engine::CreateObject("Hidden");
  Path* undrawn = hidden->AddComponent<Path>();
  undrawn->points = {{-6, 5, 10}, {6, 5, 10}};  // at canvas y 1440, not drawn
  undrawn->Rebuild();
  SceneObject* crate = Engine::CreateObject("Crate");
  crate->AddComponent<MeshRenderer>();
  crate->transform.SetPosition({0, 5, 10});  // untagged, at canvas y 1440
  UiRect* hand = MakeRect("Hand", canvas->gameObject(), {.sizeDelta = {400, 300}, .anchoredPosition = {0, -700}});
  keep->avoidUi = {Ref<SceneObject>(hand->gameObject())};

  const std::vector<UiBox> obstacles = keep->Obstacles();
  for (glm::vec2 authored : {glm::vec2(0, -480), glm::vec2(0, -700), glm::vec2(0, 480)}) {
    SCOPED_TRACE(authored.y);
    tip->anchoredPosition = authored;
    tip->SetAnchoredPosition(authored);
    ASSERT_TRUE(keep->Place());
    for (const UiBox& o : obstacles) EXPECT_TRUE(Clear(TipBox(), o, 16.0f));
  }
  EXPECT_EQ(tip->AnchoredPosition(), glm::vec2(0, 480)) << "the crate and the undrawn path are no obstacles";
}

TEST_F(UiKeepClearTest, StaysWhereAuthoredWhenNoPlaceInItsAreaIsClearAndFollowsTheScreen) {
  keep->areaMin = {0.3f, 0.4f};  // the middle of the screen only, where the tower stands
  keep->areaMax = {0.7f, 0.6f};
  tip->anchoredPosition = {0, 0};
  tip->SetAnchoredPosition({0, 0});
  EXPECT_FALSE(keep->Place());
  EXPECT_EQ(tip->AnchoredPosition(), glm::vec2(0, 0));

  keep->areaMin = {0, 0};
  keep->areaMax = {1, 1};
  SetScreen(540, 960);  // the same canvas: the tower is where it was, so is the clear place
  Frames(1);
  EXPECT_TRUE(Clear(TipBox(), {{444, 864}, {636, 1056}}, 16.0f)) << "a new screen places it again";
}

// The places tried run to the very edge of the area: here only its top row is clear of the tower (the tip's
// box starts clear 162 above the middle, the row at the top edge is 167.5; every lower row meets the tower).
// Fractions of 256ths keep the area's edges and the search's steps exact.
TEST_F(UiKeepClearTest, TheRowAtTheEdgeOfItsAreaIsTriedToo) {
  keep->areaMin = {0.3f, 133.0f / 256.0f};
  keep->areaMax = {0.7f, 157.0f / 256.0f};
  tip->anchoredPosition = {0, 0};
  tip->SetAnchoredPosition({0, 0});
  ASSERT_TRUE(keep->Place()) << "the top row of the area was never tried";
  EXPECT_EQ(tip->AnchoredPosition().y, 167.5f);
  EXPECT_TRUE(Clear(TipBox(), {{444, 864}, {636, 1056}}, 16.0f));
}

// A rect it avoids counts only while it is shown: a hidden hand leaves the tip where it was authored, and the
// tip moves off the hand once it shows.
TEST_F(UiKeepClearTest, ARectItAvoidsIsAnObstacleOnlyWhileShown) {
  UiRect* hand = MakeRect("Hand", canvas->gameObject(), {.sizeDelta = {400, 300}, .anchoredPosition = {0, -600}});
  keep->avoidUi = {Ref<SceneObject>(hand->gameObject())};
  tip->anchoredPosition = {0, -600};
  hand->gameObject()->SetActive(false);
  ASSERT_TRUE(keep->Place());
  EXPECT_EQ(tip->AnchoredPosition(), glm::vec2(0, -600)) << "a hidden hand pushed the tip away";
  hand->gameObject()->SetActive(true);
  ASSERT_TRUE(keep->Place());
  EXPECT_NE(tip->AnchoredPosition(), glm::vec2(0, -600));
}

}  // namespace
}  // namespace botyard::test
