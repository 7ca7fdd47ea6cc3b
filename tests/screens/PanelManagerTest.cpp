// The panel manager: every change waits in a routine of the manager, requests apply in the order issued.
#include <gmock/gmock.h>

#include "screens/PanelManager.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;
using PanelManagerTest = GameTest;

// Looks the manager up again on each call, so it belongs to the scene loaded last; Load() has to
// come first, since the instance is dereferenced unchecked.
PanelManager* Panels_() { return GameManager::Instance()->panelManager.Get(); }

// The panel is still off straight after the call, because even a zero delay goes through the
// waiting routine. The three extra frames would catch a second switch-on.
TEST_F(PanelManagerTest, ADelayOfZeroWaitsForTheNextRoutinePassThenEnablesThePanelOnce) {
  Load();
  Panels_()->ChangeState(Panels::HUDPanel, true, 0.0f);
  EXPECT_FALSE(Panel("HUD")->activeSelf());
  Frames(1);
  EXPECT_TRUE(Panel("HUD")->activeSelf());
  Frames(3);
  EXPECT_THAT(PanelProbe::What(), ElementsAre("HUD on"));
}

TEST_F(PanelManagerTest, ADelayIsWaitedInGameTime) {
  Load();
  Panels_()->ChangeState(Panels::GameOverPanel, true, 1.0f);
  double shown = TimeWhen([] { return Panel("GameOverPanel")->activeSelf(); });
  // Changes land on ticks, so the wait may run over by up to one frame but may not end early.
  EXPECT_NEAR(shown, 1.0, kFrame + 1e-6);
  EXPECT_GE(shown, 1.0 - 1e-6);
}

TEST_F(PanelManagerTest, TwoRequestsWithOneDelayApplyInTheOrderIssued) {
  Load();
  Panels_()->ChangeState(Panels::HomePanel, false, 1.0f);
  Panels_()->ChangeState(Panels::HUDPanel, true, 1.0f);
  RunUntil(1.5);
  EXPECT_THAT(PanelProbe::What(), ElementsAre("HomePanel off", "HUD on"));
  ASSERT_EQ(PanelProbe::log.size(), 2u);
  // Equal times put both changes in the same frame, so their order can come only from the order of
  // the calls.
  EXPECT_EQ(PanelProbe::log[0].time, PanelProbe::log[1].time);
}

// The later request does not replace the earlier one. The HUD starts off, so if the first were
// dropped, the second would find nothing to change and the log would stay empty.
TEST_F(PanelManagerTest, TwoPendingRequestsForOnePanelBothApplyInTheOrderTheyResume) {
  Load();
  Panels_()->ChangeState(Panels::HUDPanel, true, 0.5f);
  Panels_()->ChangeState(Panels::HUDPanel, false, 1.0f);
  RunUntil(1.5);
  EXPECT_THAT(PanelProbe::What(), ElementsAre("HUD on", "HUD off"));
}

TEST_F(PanelManagerTest, APanelAlreadyInTheWantedStateRunsNoEnableOrDisableStep) {
  Load();
  // HomePanel starts on and GameOverPanel off, so both requests ask for the state that is already
  // there.
  Panels_()->ChangeState(Panels::HomePanel, true, 0.0f);
  Panels_()->ChangeState(Panels::GameOverPanel, false, 0.0f);
  Frames(2);
  EXPECT_TRUE(PanelProbe::log.empty());
}

TEST_F(PanelManagerTest, FindPanelMapsTheFiveValuesAndNothingElse) {
  Load();
  PanelManager* pm = Panels_();
  EXPECT_EQ(pm->FindPanel(Panels::HomePanel), Panel("HomePanel"));
  EXPECT_EQ(pm->FindPanel(Panels::HUDPanel), Panel("HUD"));
  EXPECT_EQ(pm->FindPanel(Panels::LevelCompletePanel), Panel("LevelCompletePanel"));
  EXPECT_EQ(pm->FindPanel(Panels::GameOverPanel), Panel("GameOverPanel"));
  EXPECT_EQ(pm->FindPanel(Panels::ChestPanel), Panel("ChestPanel"));
  EXPECT_EQ(pm->FindPanel(Panels(5)), nullptr);
  EXPECT_EQ(pm->FindPanel(Panels(-1)), nullptr);
  // A value without a panel must pass through the routine harmlessly; the two frames let the wait
  // run out before the log is checked.
  pm->ChangeState(Panels(7), true, 0.0f);
  Frames(2);
  EXPECT_TRUE(PanelProbe::log.empty());
}

}  // namespace
}  // namespace botyard::test
