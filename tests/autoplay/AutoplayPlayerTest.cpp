// The autoplayer in the shipped game: each skill keeps within its reaction time, aim error and hold, its drags
// put the launcher where it meant, and the skill that never plays never touches the screen.
#include <cmath>

#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "movement/ControllerFollowFinger.h"
#include "platform/core/Input.h"
#include "tests/autoplay/AutoplayFixture.h"
#include "tests/support/CaseName.h"

namespace botyard::test {
namespace {

class AutoplaySkillBoundsTest : public AutoplayGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AutoplaySkillBoundsTest, ThrowsWithinItsReactionAimAndHold) {
  Start("Level3", GetParam(), 3);
  RunFor(40.0);
  const AutoplaySkill& skill = player->Skill();
  int released = 0;
  for (const AutoplayPlayer::Throw& t : player->Throws()) {
    SCOPED_TRACE(testing::Message() << skill.name << " throw pressed at " << t.pressAt);
    const double reaction = t.pressAt - t.readyAt;
    EXPECT_GE(reaction, skill.reactionMin - 1e-6);
    EXPECT_LE(reaction, skill.reactionMax + kFrame + 1e-6);
    EXPECT_LE(std::abs(t.aimedX - t.targetX), skill.aimError + 1e-4f);
    if (t.releaseAt < 0) continue;
    ++released;
    // The drag's pixels, mapped back through the controller, land the indicator where the hand meant
    // (unless the edge of the screen stopped the finger).
    if (!t.cutShort) {
      EXPECT_NEAR(t.indicatorX, t.aimedX, 0.01f);
    }
    EXPECT_GE(t.heldFor, skill.holdMin - kFrame - 1e-6);
    if (skill.planning == AutoplayPlanning::Expert) {
      // It lets go once the launcher has settled on the indicator (or its patience ran out).
      if (t.heldFor < skill.holdMax - 1e-6) {
        EXPECT_NEAR(t.launcherX, t.indicatorX, 0.03f);
      }
    } else {
      EXPECT_LE(t.heldFor, skill.holdMax + 2 * kFrame + 1e-6);
    }
  }
  EXPECT_GE(released, 5) << "a level's worth of throws to judge";
}

INSTANTIATE_TEST_SUITE_P(Skills, AutoplaySkillBoundsTest, ::testing::Values("random", "casual", "greedy", "expert"),
                         ByCaseName());

TEST_F(AutoplayGameTest, NoneNeverTouchesTheScreen) {
  Start("Level1", "none", 1);
  bool touched = false, thrown = false;
  RunFor(30.0, [&] {
    touched = touched || Input::PointerWentDown() || Input::PointerHeld() || Input::PointerWentUp();
    if (const H_hook* hook = H_hook::instance.Get()) thrown = thrown || hook->isthrow;
  });
  EXPECT_EQ(player->PointerEvents(), 0);
  EXPECT_TRUE(player->Throws().empty());
  EXPECT_FALSE(touched);
  EXPECT_FALSE(thrown);
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(GameManager::Instance()->gameState, GameState::Play) << "the robots are still on their way";
}

TEST_F(AutoplayGameTest, ADragIsAPressAMoveOnLaterFramesAndAReleaseAfterTheLastMove) {
  // The controller anchors on the press frame and reads the finger only while it is held: a move in the
  // press frame or in the release frame would be lost to it.
  Start("Level1", "greedy", 2);
  int frame = 0, pressFrame = -1, lastHeldMove = -1, violations = 0, presses = 0, releases = 0;
  glm::vec3 last{0};
  RunFor(25.0, [&] {
    ++frame;
    const glm::vec3 p = Input::PointerPosition();
    if (Input::PointerWentDown()) {
      ++presses;
      pressFrame = frame;
    } else if (Input::PointerHeld() && p != last) {
      lastHeldMove = frame;
    }
    if (Input::PointerWentUp()) {
      ++releases;
      if (p != last || lastHeldMove <= pressFrame) ++violations;  // moved while lifting, or never dragged
    }
    last = p;
  });
  EXPECT_GE(presses, 5);
  EXPECT_GE(releases, presses - 1);
  EXPECT_EQ(violations, 0);
}

}  // namespace
}  // namespace botyard::test
