// The tower's pips: one per robot it can still take, pinned over its roof, there while the HUD is, gone
// with the tower; the tower's own bar and number keep being written behind them.
#include <algorithm>

#include "platform/core/Accessibility.h"
#include "platform/core/Settings.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "tests/screens/PlayFixture.h"

namespace botyard::test {
namespace {

using HealthPipsTest = PlayTest;

int LitPips(const HealthPips& pips) {
  int lit = 0;
  for (auto& child : pips.Row()->Children()) {
    const glm::vec4 c = child->GetComponent<UiImage>()->color;
    lit += c == pips.litColor || c == pips.lastColor;
  }
  return lit;
}

TEST_F(HealthPipsTest, ShowOnePipPerHitLeftWhereTheNumberWouldSayNothingIsLeft) {
  Play();
  TowerController* tower = Tower();
  HealthPips* pips = Pips();
  ASSERT_NE(tower, nullptr);
  ASSERT_NE(pips, nullptr);
  ASSERT_NE(pips->Row(), nullptr);
  EXPECT_EQ(pips->Row()->Parent(), At("TowerBars")) << "built on the bars' canvas";
  ASSERT_EQ(pips->Full(), 8) << "a tower of 4 takes eight robots of 0.5";
  EXPECT_EQ(LitPips(*pips), 8);

  struct Case {
    int hits;  // in total so far
    int left;
    const char* number;  // what the tower's own number says meanwhile
  };
  for (Case c : {Case{1, 7, "3"}, Case{2, 6, "3"}, Case{7, 1, "0"}}) {
    Hit(tower, c.hits - (pips->Full() - pips->Left()));
    Frames(1);
    EXPECT_EQ(pips->Left(), c.left) << c.hits << " hits";
    RunFor(0.4);  // the spent pips' flash is over
    EXPECT_EQ(LitPips(*pips), c.left) << c.hits << " hits";
    EXPECT_EQ(Text("TowerBars/Bar1/Number"), c.number) << "still written, as the tower always did";
  }
  EXPECT_TRUE(Shown("TowerBars/Bar1")) << "the bar holder is switched on at the first hit as before";
  EXPECT_EQ(At("TowerBars/Bar1")->GetComponent<CanvasGroup>()->alpha, 0.0f) << "but not drawn";
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The field is looked up once, not every frame, yet a changed name is followed at once.
TEST_F(HealthPipsTest, FollowTheFieldTheyNameWhenTheNameChanges) {
  Play();
  TowerController* tower = Tower();
  HealthPips* pips = Pips();
  ASSERT_NE(pips, nullptr);
  Hit(tower, 3);
  Frames(1);
  ASSERT_EQ(pips->Left(), 5);
  const std::string health = pips->health;
  struct Case {
    std::string name;
    int left;
  };
  for (const Case& c : {Case{pips->fullHealth, 8}, Case{"TowerController.noSuchField", 0}, Case{health, 5}}) {
    pips->health = c.name;
    EXPECT_EQ(pips->Left(), c.left) << c.name;
  }
}

// The last pip beats for attention; with reduce motion it keeps its size and its own colour alone says it.
TEST_F(HealthPipsTest, TheLastPipBeatsUnlessMotionIsReduced) {
  for (const int reduce : {0, 1}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
    Play();
    Settings::SetInt(Accessibility::kReduceMotionKey, reduce);
    HealthPips* pips = Pips();
    ASSERT_NE(pips, nullptr);
    Hit(Tower(), pips->Full() - 1);
    RunFor(0.4);
    ASSERT_EQ(pips->Left(), 1);
    const SceneObject* last = pips->Row()->Children().front().get();
    float smallest = 10.0f, largest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
      Frames(1);
      smallest = std::min(smallest, last->transform.localScale.x);
      largest = std::max(largest, last->transform.localScale.x);
    }
    EXPECT_EQ(last->GetComponent<UiImage>()->color, pips->lastColor);
    if (reduce) {
      EXPECT_EQ(smallest, largest);
    } else {
      EXPECT_GT(largest, smallest + 0.05f);
    }
  }
}

TEST_F(HealthPipsTest, StandOverTheRoofOnScreen) {
  Play();
  SceneObject* row = Pips()->Row();
  ASSERT_NE(row, nullptr);
  Frames(1);
  const glm::vec3 towerOnScreen = Camera::Main()->WorldToScreenPoint(Tower()->transform().Position());
  const glm::vec2 tower = Canvas::Main()->ScreenToCanvas(glm::vec2(towerOnScreen));
  glm::vec3 corners[4];
  row->GetComponent<UiRect>()->WorldCorners(corners);
  EXPECT_GT(corners[0].y, tower.y + 100.0f) << "the row's bottom edge is well above the tower's foot";
  EXPECT_LT(std::abs((corners[0].x + corners[2].x) * 0.5f - tower.x), 120.0f) << "and roughly over it";
  EXPECT_LE(corners[2].x, Canvas::Main()->Width() + 1e-3f) << "whole on screen";
}

// After a (re)load the row is never drawn anywhere but over its tower, from the first frame it is shown.
TEST_F(HealthPipsTest, StandOverTheirTowerFromTheFirstFrameTheyAreShown) {
  StartEngine();
  Settings::SetInt("LevelUp", 1);
  Load("game");
  std::vector<std::pair<int, glm::vec3>> shown;  // frame, where the row stood at its end
  for (int frame = 1; frame <= 6; ++frame) {
    Frames(1);
    const HealthPips* pips = Pips();
    const SceneObject* row = pips ? pips->Row() : nullptr;
    if (row && row->activeInHierarchy()) shown.emplace_back(frame, row->transform.Position());
  }
  ASSERT_GE(shown.size(), 3u) << "shown with the HUD";
  const glm::vec3 settled = shown.back().second;
  for (auto& [frame, at] : shown)
    EXPECT_LT(glm::length(at - settled), 0.5f) << "frame " << frame << ": at " << at.x << "," << at.y;
}

TEST_F(HealthPipsTest, GoWithTheHUDInTheFrameTheGameOverPanelComesAndWithABrokenTower) {
  Play();
  SceneObject* row = Pips()->Row();
  ASSERT_TRUE(row->activeSelf());
  Hit(Tower(), 8);
  EXPECT_FALSE(Tower()->gameObject()->activeSelf());
  EXPECT_FALSE(row->activeSelf()) << "the tower broke";

  // A second try: the factory fills up while the tower stands; the row goes as the end panel comes.
  Play();
  row = Pips()->Row();
  RobotFactory::instance->Lose();
  bool together = false;
  const double shown = TimeWhen([&] {
    together = together || (row->activeSelf() && Shown("Canvas/GameOverPanel"));
    return Shown("Canvas/GameOverPanel");
  });
  ASSERT_GT(shown, 0.0);
  EXPECT_FALSE(together);
  EXPECT_FALSE(row->activeSelf());
  EXPECT_TRUE(Tower()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace botyard::test
