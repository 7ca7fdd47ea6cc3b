// The level progress bar: the share of the first distance from player to goal covered so far.
#include "grid/LevelSlider.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "platform/ui/UiImage.h"
#include "tests/support/CaseName.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

// Moves the player or the goal, runs a frame and reads the bar's fillAmount. The first frame fixes
// totalDistance; after that the fill is 1 - distance / totalDistance, held at 0 from below, and it
// changes during play. A test that wants another total must therefore place its objects before its
// first frame.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The decor scene: the player at the origin, the goal 10 units ahead, the bar empty. Its first frame has not
// run yet, so the distance is still to be measured.
class LevelSliderTest : public HarnessTest {
 protected:
  LevelSliderTest() : HarnessTest({.content = TestContent("movement/content_decor")}) {}
  void SetUp() override {
    LoadScene("decor");
    // The streamed front() is evaluated on failure alone, so an empty error list is not read.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    slider = Engine::FindObjectOfType<LevelSlider>();
    ASSERT_NE(slider, nullptr);
    player = slider->player.Get();
    goal = slider->target.Get();
    bar = slider->fill.Get();
    ASSERT_TRUE(player && goal && bar);
    GameManager::Instance()->gameState = GameState::Play;
  }
  // The frame makes the bar catch up with the new position. If it is the first frame, it also
  // measures the total, so most tests run one before calling this.
  void PlayerAt(glm::vec3 at) {
    player->transform.localPosition = at;
    Frames(1);
  }

  LevelSlider* slider = nullptr;
  SceneObject* player = nullptr;
  SceneObject* goal = nullptr;
  UiImage* bar = nullptr;
};

TEST_F(LevelSliderTest, TheFillIsTheShareOfTheFirstDistanceCovered) {
  Frames(1);
  EXPECT_FLOAT_EQ(slider->totalDistance, 10.0f);
  struct Case {
    const char* where;
    glm::vec3 at;
    float fill;
  };
  // The distance is a straight line, not progress along the road: from {6, 0, 10} the goal is 6
  // away, giving 1 - 6/10 = 0.4, and 2 units past it gives 0.8. From z = -5 the sum is 1 - 15/10 =
  // -0.5, shown as 0.
  const Case cases[] = {
      {"at the start", {0, 0, 0}, 0.0f},
      {"halfway", {0, 0, 5}, 0.5f},
      {"level with the goal, 6 units to its side", {6, 0, 10}, 0.4f},
      {"at the goal", {0, 0, 10}, 1.0f},
      {"past the goal", {0, 0, 12}, 0.8f},
      {"farther away than at the start", {0, 0, -5}, 0.0f},
      {"nowhere (NaN)", {kNaN, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    PlayerAt(c.at);
    EXPECT_NEAR(bar->fillAmount, c.fill, 1e-6f) << c.where;
  }
}

TEST_F(LevelSliderTest, TheDistanceIsTheOneMeasuredBeforeTheFirstFrame) {
  goal->transform.localPosition = {0, 0, 4};
  Frames(1);
  goal->transform.localPosition = {0, 0, 8};  // the goal moves off in play: the bar may go back to 0
  // 2 units remain of the 4 first measured: 1 - 2/4 = 0.5.
  PlayerAt({0, 0, 6});
  EXPECT_FLOAT_EQ(slider->totalDistance, 4.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
}

TEST_F(LevelSliderTest, WithNothingToCoverTheBarStaysEmptyWhateverHappens) {
  player->transform.localPosition = goal->transform.localPosition;
  Frames(1);
  EXPECT_EQ(slider->totalDistance, 0.0f);
  // The goal is at z = 10, so the first position would divide 0 by 0 and the others a distance by
  // 0.
  for (glm::vec3 at : {glm::vec3(0, 0, 10), glm::vec3(0, 0, 3), glm::vec3(0, 0, 100)}) {
    PlayerAt(at);
    EXPECT_EQ(bar->fillAmount, 0.0f) << at.z;
  }
}

TEST_F(LevelSliderTest, OutsidePlayTheBarKeepsItsValue) {
  Frames(1);
  PlayerAt({0, 0, 5});
  ASSERT_FLOAT_EQ(bar->fillAmount, 0.5f);
  for (GameState state : {GameState::Start, GameState::GameOver, GameState::Completed}) {
    GameManager::Instance()->gameState = state;
    PlayerAt({0, 0, 9});
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f) << EnumName(state);
  }
  // Back in play, one frame catches up with the move made meanwhile: 1 unit left of 10.
  GameManager::Instance()->gameState = GameState::Play;
  Frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.9f);
}

class LevelSliderGone : public LevelSliderTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelSliderGone, TheBarStopsChanging) {
  // Compared as a string, since == on two const char* compares addresses.
  const bool playerGone = std::string(GetParam()) == "player";
  Frames(1);
  PlayerAt({0, 0, 5});
  ASSERT_FLOAT_EQ(bar->fillAmount, 0.5f);
  SceneObject* survivor = playerGone ? goal : player;
  Engine::Destroy(playerGone ? player : goal);
  Frames(1);
  EXPECT_FALSE(slider->CheckTargetsExist());
  // If a distance were still read, this move would change the fill.
  survivor->transform.localPosition = {0, 0, 9};
  Frames(3);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
  EXPECT_EQ(slider->Progress(), 0.0f) << "no distance to read, no progress";
}

INSTANTIATE_TEST_SUITE_P(Either, LevelSliderGone, ::testing::Values("player", "target"), ByCaseName());

TEST_F(LevelSliderTest, ABarWhoseObjectsComeLateHasNoDistanceAndShowsNoProgress) {
  SceneObject* o = Engine::CreateObject("Loose");
  LevelSlider* loose = o->AddComponent<LevelSlider>();
  loose->target = goal;
  // These frames pass without a player, so no total is measured; setting the player afterwards
  // does not make up for it.
  Frames(2);
  EXPECT_EQ(loose->totalDistance, 0.0f);
  EXPECT_FALSE(loose->CheckTargetsExist());
  loose->player = player;
  Frames(1);
  EXPECT_EQ(loose->Progress(), 0.0f);
}

}  // namespace
}  // namespace botyard::test
