// The progress marker: it travels from its start to the goal by the share of the level's robots dealt with,
// and the level slider measuring it shows the same share.
#include "grid/LevelProgress.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "grid/LevelSlider.h"
#include "grid/Levell.h"
#include "platform/ui/UiImage.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// The decor scene's bar: its slider measures Player against Goal, 10 units ahead. Player becomes the marker,
// moved towards Goal; a level is made beside them.
class LevelProgressTest : public HarnessTest {
 protected:
  LevelProgressTest() : HarnessTest({.content = TestContent("movement/content_decor")}) {}
  void SetUp() override {
    LoadScene("decor");
    slider = Engine::FindObjectOfType<LevelSlider>();
    ASSERT_NE(slider, nullptr);
    marker = slider->player.Get();
    goal = slider->target.Get();
    ASSERT_TRUE(marker && goal);
    progress = marker->AddComponent<LevelProgress>();
    progress->goal = goal;
    GameManager::Instance()->gameState = GameState::Play;
    level = Engine::CreateObject("Level")->AddComponent<Levell>();
  }
  // The slider's step runs before the marker's in a frame: two frames let both catch up.
  void Frames(int n = 2) { Harness::Frames(n); }
  void Count(int left, size_t walking = 0) {
    level->tatahadBelen = left;
    level->spawnedRobots.clear();
    for (size_t i = 0; i < walking; ++i) level->spawnedRobots.push_back(Engine::CreateObject("Robot"));
    Frames();
  }
  float Z() const { return marker->transform.Position().z; }
  float Fill() const { return slider->fill->fillAmount; }

  LevelSlider* slider = nullptr;
  LevelProgress* progress = nullptr;
  SceneObject* marker = nullptr;
  SceneObject* goal = nullptr;
  Levell* level = nullptr;
};

TEST_F(LevelProgressTest, TheMarkerAndTheFillShowTheShareOfTheRobotsDealtWith) {
  struct Case {
    const char* what;
    int count;
    size_t walking;
    float share;
  };
  // A wave of 8: catching robots lowers the count; the robots still walking hold the bar back, since the
  // count of a caught and matched robot drops twice.
  const Case cases[] = {
      {"the wave added", 8, 0, 0.0f},
      {"two caught", 6, 3, 0.25f},
      {"six gone, none walking", 2, 0, 0.75f},
      {"the count run out with two still walking", 0, 2, 0.75f},
      {"every robot dealt with", 0, 0, 1.0f},
  };
  Frames();
  for (const Case& c : cases) {
    Count(c.count, c.walking);
    EXPECT_EQ(progress->total, 8) << c.what;
    EXPECT_NEAR(Z(), 10.0f * c.share, 1e-4f) << c.what;
    EXPECT_NEAR(Fill(), c.share, 1e-5f) << c.what;
  }
}

TEST_F(LevelProgressTest, ALevelWithNoRobotsLeavesTheMarkerAtTheStart) {
  Frames();
  for (size_t walking : {size_t(0), size_t(3)}) {
    Count(0, walking);
    EXPECT_EQ(progress->total, 0);
    EXPECT_TRUE(std::isfinite(Z()));
    EXPECT_EQ(Z(), 0.0f) << walking << " walking";
    EXPECT_EQ(Fill(), 0.0f);
  }
}

TEST_F(LevelProgressTest, RobotsAddedLaterAddToTheTotalWithoutUndoingWhatWasDone) {
  Frames();
  Count(8);
  Count(4);
  ASSERT_NEAR(Z(), 5.0f, 1e-4f);
  Count(12);  // a second wave of 8
  EXPECT_EQ(progress->total, 16);
  EXPECT_NEAR(Z(), 2.5f, 1e-4f);
  EXPECT_NEAR(Fill(), 0.25f, 1e-5f);
}

// On a loss every robot counts itself off; after a win robots released late are listed for a moment.
// Neither moves the marker.
TEST_F(LevelProgressTest, TheMarkerKeepsItsPlaceOutsidePlayAndStaysAtTheGoalOnceWon) {
  Frames();
  Count(8);
  Count(4);
  GameManager::Instance()->gameState = GameState::GameOver;
  Count(0);
  EXPECT_NEAR(Z(), 5.0f, 1e-4f);

  GameManager::Instance()->gameState = GameState::Play;
  Count(0);
  ASSERT_NEAR(Z(), 10.0f, 1e-4f);
  Count(0, 1);
  EXPECT_NEAR(Z(), 10.0f, 1e-4f);
  EXPECT_NEAR(Fill(), 1.0f, 1e-5f);
}

TEST_F(LevelProgressTest, WithoutALevelTheMarkerStaysAndANewLevelIsMeasuredAfresh) {
  Frames();
  Count(8);
  Count(4);
  Engine::Destroy(level->gameObject());
  Frames();
  ASSERT_EQ(Levell::instance.Get(), nullptr);
  Frames(3);
  EXPECT_NEAR(Z(), 5.0f, 1e-4f);

  level = Engine::CreateObject("Level2")->AddComponent<Levell>();
  Count(10);
  EXPECT_EQ(progress->total, 10);
  EXPECT_EQ(Z(), 0.0f);
  Count(9);
  EXPECT_NEAR(Z(), 1.0f, 1e-4f);
}

// The HUD's marker and goal are rects inside the bar: the line between them is read in the marker's parent.
TEST_F(LevelProgressTest, AMarkerInsideAMovedAndScaledParentStillTravelsToTheGoal) {
  SceneObject* bar = Engine::CreateObject("Holder");
  bar->transform.localPosition = {5, 0, 0};
  bar->transform.localScale = glm::vec3(2.0f);
  SceneObject* star = Engine::CreateObject("Star", bar);
  auto* mover = star->AddComponent<LevelProgress>();
  SceneObject* end = Engine::CreateObject("End", bar);
  end->transform.localPosition = {0, 0, 4};  // 8 units ahead in the world
  mover->goal = end;
  Frames();
  Count(4);
  Count(1);
  const glm::vec3 at = star->transform.Position();
  EXPECT_NEAR(at.x, 5.0f, 1e-4f);
  EXPECT_NEAR(at.z, 6.0f, 1e-4f);
}

}  // namespace
}  // namespace botyard::test
