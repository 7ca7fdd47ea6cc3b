// The home panel and the HUD: the staggered reveal, the play action and its panel swap, the HUD's numbers,
// coin text, tip and level-started notification.
#include "platform/core/Input.h"
#include "tests/screens/ScreensFixture.h"

#include "platform/animation/AnimationController.h"
#include "screens/HUDPanel.h"
#include "screens/HomePanel.h"

namespace botyard::test {
namespace {

using HomePanelTest = ScreensTest;
using HUDPanelTest = ScreensTest;

// TimeWhen gives a reading of the game clock, not a duration, so both expected times count from
// the clock's start.
TEST_F(HomePanelTest, TheTitleComesAt0_4sAndThePlayControlAt0_8s) {
  Load();
  const double title = TimeWhen([] { return Shown("Canvas/HomePanel/Title"); });
  // This has to be checked before the next TimeWhen, which runs the frames on until the button is
  // there.
  EXPECT_FALSE(Shown("Canvas/HomePanel/PlayButton"));
  const double button = TimeWhen([] { return Shown("Canvas/HomePanel/PlayButton"); });
  // A reveal is only seen once a frame has run, so it may be noticed up to one frame late; 1e-6
  // absorbs rounding.
  EXPECT_NEAR(title, 0.4, kFrame + 1e-6);
  EXPECT_NEAR(button, 0.8, kFrame + 1e-6);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(HomePanelTest, TappingPlayStartsPlayAtOnceAndSwapsToTheHUDASecondLater) {
  Load();
  Tap("Canvas/HomePanel/PlayButton");  // not shown yet: nothing happens
  EXPECT_EQ(Game()->gameState, GameState::Start);
  // One second takes the clock past the button's reveal at 0.8 s, so the second tap finds it.
  RunFor(1.0);
  Tap("Canvas/HomePanel/PlayButton");
  const double tapped = Time::time;
  EXPECT_EQ(Game()->gameState, GameState::Play);
  auto* anim = At("Canvas/HomePanel")->GetComponent<AnimationController>();
  EXPECT_EQ(anim->CurrentState(), "FadeOut");
  EXPECT_TRUE(Shown("Canvas/HomePanel"));
  // The level is announced with the swap to the HUD, not with the tap, so nothing may be reported
  // yet.
  EXPECT_TRUE(LevelCalls().empty());

  const double swapped = TimeWhen([] { return Shown("Canvas/HUD"); });
  EXPECT_NEAR(swapped - tapped, 1.0, 2 * kFrame);
  EXPECT_FALSE(Shown("Canvas/HomePanel"));
  EXPECT_EQ(LevelCalls(), std::vector<std::string>{"levelStarted 1"});
}

// The calls go straight to the panel, not through the button. The second comes 0.2 s into the
// one-second wait, and the run ends 1.7 s after the first, so a second swap due at 1.2 s would
// show up as another levelStarted.
TEST_F(HomePanelTest, PlayTwiceBeforeTheSwapEndsAsPlayOnce) {
  Load();
  RunFor(1.0);
  auto* home = At("Canvas/HomePanel")->GetComponent<HomePanel>();
  home->Play();
  RunFor(0.2);
  home->Play();
  RunFor(1.5);
  EXPECT_FALSE(Shown("Canvas/HomePanel"));
  EXPECT_TRUE(Shown("Canvas/HUD"));
  EXPECT_EQ(LevelCalls(), std::vector<std::string>{"levelStarted 1"});
}

TEST_F(HomePanelTest, APlayerWhoCompletedALevelGoesStraightToTheHUDWithoutTheFade) {
  StartEngine();
  // The settings are written between StartEngine and Load because the scene picks its opening
  // state from them while loading.
  Settings::SetInt("LevelUp", 1);
  Settings::SetInt("Level", 6);
  Load();
  EXPECT_EQ(Game()->gameState, GameState::Play);
  EXPECT_TRUE(LevelCalls().empty());
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/HUD"));
  EXPECT_FALSE(Shown("Canvas/HomePanel"));
  // Play is what starts FadeOut, so any other state shows that the swap did not go through it.
  EXPECT_NE(At("Canvas/HomePanel")->GetComponent<AnimationController>()->CurrentState(), "FadeOut");
  EXPECT_EQ(LevelCalls(), std::vector<std::string>{"levelStarted 6"});
}

TEST_F(HomePanelTest, ShowsTheLevelItStartsAndTheCoinTotalKeptCurrentWhileShown) {
  StartEngine();
  Settings::SetInt("Coin", 1234567);
  Settings::SetInt("Level", 12);
  Load();
  EXPECT_EQ(Text("Canvas/HomePanel/Title/Level/Number"), "12");
  EXPECT_EQ(Text("Canvas/HomePanel/Coins/Text"), "1,234,567");
  Coins()->UpdateCoin(-67, false, true);  // a skin bought from the home screen
  EXPECT_EQ(Text("Canvas/HomePanel/Coins/Text"), "1,234,500");

  At("Canvas/HomePanel")->SetActive(false);
  // The total drops to 1,234,000 while the panel is hidden; its text keeps the old value until the
  // panel is activated again, which rereads the total with no frame in between.
  Coins()->UpdateCoin(-500, false, true);
  EXPECT_EQ(Text("Canvas/HomePanel/Coins/Text"), "1,234,500") << "not listening while hidden";
  At("Canvas/HomePanel")->SetActive(true);
  EXPECT_EQ(Text("Canvas/HomePanel/Coins/Text"), "1,234,000");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(HUDPanelTest, ShowsTheStoredTotalAndTheCurrentAndNextLevel) {
  StartEngine();
  Settings::SetInt("Coin", 1234567);
  Settings::SetInt("Level", 12);
  Load();
  PanelMgr()->ChangeState(Panels::HUDPanel, true, 0.0f);
  Frames(1);
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "1,234,567");
  EXPECT_EQ(Text("Canvas/HUD/LevelBar/Current/Text"), "12");
  EXPECT_EQ(Text("Canvas/HUD/LevelBar/Next/Text"), "13");
  EXPECT_EQ(LevelCalls(), std::vector<std::string>{"levelStarted 12"});
}

TEST_F(HUDPanelTest, ACoinChangeRewritesTheTextOnlyWhileTheHUDIsShown) {
  Load();
  // Counted after Load, so handlers subscribed by then are in the baseline and the difference is
  // the HUD's own one.
  const size_t handlersBefore = CoinManager::UpdateCoinText.Count();
  At("Canvas/HUD")->SetActive(true);
  EXPECT_EQ(CoinManager::UpdateCoinText.Count(), handlersBefore + 1);
  Coins()->UpdateCoin(5, true, true);
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "5");  // within the same call

  At("Canvas/HUD")->SetActive(false);
  // Hiding must give the handler back, or each further showing would add another.
  EXPECT_EQ(CoinManager::UpdateCoinText.Count(), handlersBefore);
  Coins()->UpdateCoin(3, false, true);
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "5");
  At("Canvas/HUD")->SetActive(true);
  // 5 shown before plus the 3 added while hidden: activation reads the current total.
  EXPECT_EQ(Text("Canvas/HUD/CoinCounter/Text"), "8");
}

TEST_F(HUDPanelTest, TheTipGoesAtTheFirstTouchOfPlayAndOnlyThen) {
  Load();
  At("Canvas/HUD")->SetActive(true);
  Frames(1);
  Tap("Canvas/HUD/LevelBar");  // still on the home screen: the state is Start
  EXPECT_TRUE(Shown("Canvas/HUD/Tip"));

  Game()->SetState(GameState::Play);
  // Ten frames in Play without a touch show that the state change alone does not dismiss the tip.
  Frames(10);
  EXPECT_TRUE(Shown("Canvas/HUD/Tip"));
  Input::QueuePointerDown({540, 700});
  Frames(1);
  // Checked before the pointer is released: the press itself removes the tip.
  EXPECT_FALSE(Shown("Canvas/HUD/Tip"));
  Input::QueuePointerUp({540, 700});
  Frames(1);

  // Hiding and showing the HUD again (a second attempt's start would reload the scene instead) keeps it gone.
  At("Canvas/HUD")->SetActive(false);
  At("Canvas/HUD")->SetActive(true);
  Frames(2);
  EXPECT_FALSE(Shown("Canvas/HUD/Tip"));
}

}  // namespace
}  // namespace botyard::test
