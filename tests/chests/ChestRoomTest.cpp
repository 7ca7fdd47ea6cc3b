// The chest room on the shipped game scene: set-up, keys, grants, leaving, and the prizes paid into the
// stored total.
#include <algorithm>
#include <numeric>

#include <gmock/gmock.h>

#include "chests/ChestPanel.h"
#include "chests/ChestUI.h"
#include "chests/KeyOffer.h"
#include "chests/Prize.h"
#include "platform/animation/AnimationController.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiButton.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

// Loads the shipped game scene and plays the chest room in game time, checking keys, prizes, coins
// and leaving. OpenRoom comes before any use of the helpers: it finds the panel while still
// hidden, lets the hook change it, shows it and leaves its address in room. Choices then go
// through a tap on a chest's button, ChooseChest on the panel, or Chose on the chest, which
// reveals without spending a key. Prize, total, room counter and icons change at different
// moments, so the tests step by frames and fractions of a second between checks.
class ChestRoomTest : public ScreensTest {
 protected:
  // The game scene with the room shown; `before` may change the room before its set-up runs.
  template <class F = void (*)(ChestPanel&)>
  void OpenRoom(F before = [](ChestPanel&) {}) {
    Load("game");
    Frames(1);
    // The room is not shown yet, so the search passes true to take in inactive objects as well.
    std::vector<ChestPanel*> rooms = Engine::FindObjectsOfType<ChestPanel>(true);
    ASSERT_EQ(rooms.size(), 1u);
    room = rooms.front();
    // Must stay ahead of ChangeState: showing the panel starts its set-up, which reads
    // bestPrizeCount and fills the coin counter. A value written later would miss both.
    before(*room);
    PanelMgr()->ChangeState(Panels::ChestPanel, true, 0.0f);
    Frames(2);  // shown, then its set-up before its first frame
    ASSERT_TRUE(room->gameObject()->activeInHierarchy());
    // The loops and chest indices below run from 0 to 8 and rely on this count.
    ASSERT_EQ(room->chests.size(), 9u);
  }
  ChestUI* Chest(int i) const { return room->chests[size_t(i)].Get(); }
  // Needs a chest that holds a prize; a chest left empty has no object to ask.
  Prize* PrizeOf(int i) const { return Chest(i)->prize.Get()->GetComponent<Prize>(); }
  int KeyState(int i) const {
    return room->keys[size_t(i)].Get()->GetComponent<AnimationController>()->GetInteger("state");
  }
  bool Interactable(int i) const { return Chest(i)->GetComponent<UiButton>()->interactable; }
  // The first closed chest holding a prize of that kind.
  int Holding(ChestUI::PrizeType kind) const {
    // Gives the lowest matching index. After the default set-up eight chests are Normal, so asking
    // for that kind returns 0, or 1 when the best prize landed in chest 0.
    for (int i = 0; i < 9; ++i)
      if (!Chest(i)->IsOpenned() && PrizeOf(i)->type == kind) return i;
    return -1;
  }
  // Null until OpenRoom has run, and a plain pointer into the scene, so it must not be used once
  // the scene has been reloaded.
  ChestPanel* room = nullptr;
};

TEST_F(ChestRoomTest, SetUpHidesOneBestPrizeAtRandomAndANormalOneInEveryOtherChest) {
  OpenRoom();
  // Set-up takes each best prize it places off the count, so 0 here goes with the single 1 in
  // positions.
  EXPECT_EQ(room->bestPrizeCount, 0);
  EXPECT_EQ(std::count(room->positions.begin(), room->positions.end(), 1), 1);
  EXPECT_EQ(std::count(room->positions.begin(), room->positions.end(), 0), 8);
  for (int i = 0; i < 9; ++i) {
    SceneObject* prize = Chest(i)->prize.Get();
    ASSERT_NE(prize, nullptr);
    EXPECT_FALSE(prize->activeSelf()) << "hidden until the reveal";
    EXPECT_EQ(prize->Parent(), Chest(i)->container.Get());
    // positions holds one flag per chest: 1 asks for a best prize, 0 for a normal one.
    EXPECT_EQ(PrizeOf(i)->type, room->positions[size_t(i)] == 1 ? ChestUI::PrizeType::Best : ChestUI::PrizeType::Normal);
    EXPECT_EQ(Chest(i)->parent.Get(), room);
  }
  EXPECT_EQ(Text("Canvas/ChestPanel/CoinCounter/Text"), "0");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(ChestRoomTest, MoreBestPrizesThanChestsFillEveryChestAndKeepTheSurplus) {
  OpenRoom([](ChestPanel& r) { r.bestPrizeCount = 12; });
  // Nine of the twelve are placed, one per chest, and 12 - 9 = 3 stay in the count.
  EXPECT_EQ(room->bestPrizeCount, 3);
  EXPECT_THAT(room->positions, ::testing::Each(1));
}

TEST_F(ChestRoomTest, NineChestsTakeThreeKeysAndTwoGrantsThenTheRoomClosesByItself) {
  OpenRoom();
  const std::string row = "Canvas/ChestPanel/Keys";
  auto openThree = [&](int first) {
    for (int i = first; i < first + 3; ++i) {
      const int keysBefore = room->keyCount;
      Tap("Canvas/ChestPanel/Chests/Chest" + std::to_string(i));
      Frames(1);
      EXPECT_TRUE(Chest(i)->IsOpenned());
      EXPECT_EQ(room->keyCount, keysBefore - 1);
      // The count after the choice is also the index of the icon just spent: from three keys the
      // first choice leaves 2 and marks icon 2, then 1, then 0.
      EXPECT_EQ(KeyState(room->keyCount), 1) << "keys are spent from the last icon down";
      EXPECT_FALSE(Interactable(i)) << "every chest locks a frame after a choice";
      // The wait lets the chests unlock before the next tap. It is left out after the last key so
      // that the caller's timings start from that choice.
      if (room->keyCount > 0) RunFor(0.5);
    }
  };
  openThree(0);
  EXPECT_EQ(room->keyCount, 0);
  // A choice after the keys ran out spends nothing and opens nothing.
  room->ChooseChest(5);
  EXPECT_EQ(room->keyCount, 0);
  EXPECT_FALSE(Chest(5)->IsOpenned());
  RunFor(0.5);
  EXPECT_NEAR(At(row)->GetComponent<CanvasGroup>()->alpha, 0.0f, 1e-6f) << "the row fades out in 0.5 s";
  RunFor(0.55);
  EXPECT_FALSE(Shown(row));
  EXPECT_TRUE(Shown("Canvas/ChestPanel/MoreKeys"));
  EXPECT_TRUE(Shown("Canvas/ChestPanel/NoThanks"));
  EXPECT_EQ(KeyState(0), 0) << "the icons are reset while the row is hidden";

  Tap("Canvas/ChestPanel/MoreKeys");  // the first grant of a visit is free
  Frames(1);
  EXPECT_EQ(room->keyCount, 3);
  EXPECT_TRUE(Shown(row));
  EXPECT_FALSE(Shown("Canvas/ChestPanel/MoreKeys"));
  EXPECT_TRUE(Interactable(3));
  openThree(3);
  // Longer than the 1.05 s the first round needed for the row to go and the offer to appear.
  RunFor(1.1);
  // The second grant costs coins: the prizes of six chests have paid for it by now.
  const int coinsBefore = Coins()->GetTotalCoin();
  // The grant costs 100. With less in the store it would be refused, and the checks below would
  // fail for a reason that has nothing to do with the room.
  ASSERT_GE(coinsBefore, 100);
  Tap("Canvas/ChestPanel/MoreKeys");
  Frames(1);
  EXPECT_EQ(room->keyCount, 3);
  EXPECT_EQ(Coins()->GetTotalCoin(), coinsBefore - 100);

  openThree(6);
  EXPECT_TRUE(room->AllChestsUnlocked());
  EXPECT_FALSE(Shown("Canvas/ChestPanel/MoreKeys"));
  const double lastTap = Time::time - 2 * kFrame;  // the choice came two frames ago
  EXPECT_FALSE(Settings::HasKey("Key"));
  // Turns empty when the panel is destroyed, which room itself cannot show.
  Ref<ChestPanel> before(room);
  // Leaving writes "Key", and the check above saw it absent, so its first appearance marks the
  // moment the room closes. The search gives up after 4 s; the close is expected about 2.5 s after
  // the last choice.
  const double closes = TimeWhen([&] { return Settings::HasKey("Key"); }, 4.0);
  EXPECT_NEAR(closes - lastTap, 2.5 + kFrame, 1.5 * kFrame);
  EXPECT_EQ(Settings::GetInt("Key", -1), 0);
  Frames(1);
  EXPECT_FALSE(before) << "the scene was reloaded";
}

TEST_F(ChestRoomTest, ASecondTapOnAnOpenChestCostsNothing) {
  OpenRoom();
  Tap("Canvas/ChestPanel/Chests/Chest4");
  // Waits out the lock from the first choice, so the second tap meets an open chest and not merely
  // a disabled button.
  RunFor(0.6);
  Tap("Canvas/ChestPanel/Chests/Chest4");
  EXPECT_EQ(room->keyCount, 2);
  // Icon 1 would be the next one spent, so its untouched state shows that no second key went.
  EXPECT_EQ(KeyState(1), 0);
}

TEST_F(ChestRoomTest, ACoinPrizeIsStoredWhenRevealedAndCountedInTheRoomAtItsPayout) {
  // Stored before the room is shown, so that its counter starts at 40.
  OpenRoom([](ChestPanel&) { Settings::SetInt("Coin", 40); });
  const int chest = Holding(ChestUI::PrizeType::Normal);
  room->ChooseChest(chest);
  RunFor(1.0);
  Frames(1);
  EXPECT_FALSE(Chest(chest)->chest.Get()->activeSelf());
  Prize* prize = PrizeOf(chest);
  EXPECT_GE(prize->coin, prize->minRange);
  // The range is half open: minRange can be won, maxRange cannot.
  EXPECT_LT(prize->coin, prize->maxRange);
  EXPECT_EQ(Coins()->GetTotalCoin(), 40 + prize->coin) << "won once revealed";
  EXPECT_EQ(Coins()->LevelCoin(), 0);
  EXPECT_EQ(Text("Canvas/ChestPanel/CoinCounter/Text"), "40") << "the counter waits for the coins to land";
  // About 2.9 s after the choice the payout has happened. With a prize of 25 the total is 65 from
  // the reveal on, while LevelCoin goes from 0 to 25 and the counter from 40 to 65 only now.
  RunFor(1.9);
  EXPECT_EQ(Coins()->LevelCoin(), prize->coin);
  EXPECT_EQ(Coins()->GetTotalCoin(), 40 + prize->coin) << "counted once";
  EXPECT_EQ(Text("Canvas/ChestPanel/CoinCounter/Text"), std::to_string(40 + prize->coin));
}

// The counter follows the stored total (a skin bought from the room spends coins) but never counts a
// prize's coins before they have landed.
TEST_F(ChestRoomTest, TheCounterFollowsEveryChangeOfTheTotalButCoinsStillFlying) {
  OpenRoom([](ChestPanel&) { Settings::SetInt("Coin", 500); });
  const std::string counter = "Canvas/ChestPanel/CoinCounter/Text";
  ASSERT_EQ(Text(counter), "500");
  Coins()->UpdateCoin(-120, false, true);  // what a skin bought over the room spends
  EXPECT_EQ(Text(counter), "380");
  const int chest = Holding(ChestUI::PrizeType::Normal);
  room->ChooseChest(chest);
  RunFor(1.0);
  Frames(1);
  const int won = PrizeOf(chest)->coin;
  ASSERT_EQ(Coins()->GetTotalCoin(), 380 + won);
  Coins()->UpdateCoin(-80, false, true);  // spent while the prize's coins fly
  EXPECT_EQ(Text(counter), "300") << "the flying coins are not on the counter yet";
  RunFor(1.9);
  EXPECT_EQ(Text(counter), std::to_string(300 + won));
}

TEST_F(ChestRoomTest, LeavingRightAfterARevealKeepsThePrize) {
  OpenRoom();
  const int chest = Holding(ChestUI::PrizeType::Normal);
  room->ChooseChest(chest);
  RunFor(1.0);
  Frames(1);
  const int won = PrizeOf(chest)->coin;
  ASSERT_GT(won, 0);
  Tap("Canvas/ChestPanel/Chests/Chest" + std::to_string(chest));  // ignored: it is open
  // Leaves between reveal and payout. The prize survives because the reveal already stored it.
  room->NoThanks();
  Frames(2);
  EXPECT_EQ(Settings::GetInt("Key", -1), 0);
  EXPECT_EQ(Settings::GetInt("Coin", 0), won);
  StartEngine();  // and a restart still has it
  EXPECT_EQ(Settings::GetInt("Coin", 0), won);
}

TEST_F(ChestRoomTest, ChoseRevealsAClosedChestsPrizeWithoutOpeningIt) {
  OpenRoom();
  // Goes straight to the chest and so bypasses the room, which is where keys are spent.
  Chest(2)->Chose();
  RunFor(1.0);
  Frames(1);
  EXPECT_TRUE(Chest(2)->prize.Get()->activeSelf());
  EXPECT_FALSE(Chest(2)->IsOpenned());
  EXPECT_EQ(room->keyCount, 3);
}

TEST_F(ChestRoomTest, AChestThatCannotHoldWhatTheRoomAsksForIsAContentError) {
  ChestUI chest;
  // The checks belong to the component type and return a message, so they can run on an object
  // that is in no scene. Each call reports one problem; curing it brings up the next.
  const auto& chestChecks = ComponentType::Of<ChestUI>().checks;
  ASSERT_EQ(chestChecks.size(), 1u);
  EXPECT_EQ(chestChecks[0](&chest), "no prize of type Normal in prizes");
  chest.prizes.push_back({ChestUI::PrizeType::Normal, Template()});
  EXPECT_EQ(chestChecks[0](&chest), "the Normal prize has no prizeTemplate");

  ChestPanel panel;
  const auto& panelChecks = ComponentType::Of<ChestPanel>().checks;
  // The panel refers to a chest on the stack. That chest is declared first and therefore outlives
  // the panel.
  panel.chests = {Ref<ChestUI>(&chest)};
  EXPECT_EQ(panelChecks[0](&panel), "chest 0 has no prize of type Best, and bestPrizeCount asks for one");
  panel.bestPrizeCount = 0;
  EXPECT_EQ(panelChecks[0](&panel), "needs 3 key icons, has 0");

  // Asked anyway, such a chest stays empty; opening it reveals and pays nothing, and nothing breaks.
  OpenRoom();
  ChestUI* bare = Chest(0);
  bare->prizes.clear();
  // Set-up already gave this chest a prize; with the reference dropped and the list empty,
  // SetPrize has nothing to make a new one from.
  bare->prize.Reset();
  bare->SetPrize(1, room);
  EXPECT_FALSE(bare->prize);
  const int before = Coins()->GetTotalCoin();
  room->ChooseChest(0);
  RunFor(3.0);
  EXPECT_TRUE(bare->IsOpenned());
  EXPECT_EQ(Coins()->GetTotalCoin(), before);
}

// Broken chest content is reported at load (a room with no chests, a prize that would take coins away) and
// has a sound fallback: the room can always be left, and a prize pays nothing rather than less than nothing.
TEST_F(ChestRoomTest, BrokenChestContentIsAContentErrorAndNeverShutsThePlayerInOrTakesCoins) {
  struct PrizeCase {
    int minRange, maxRange, coin;
    const char* says;  // "" when sound
  };
  const PrizeCase prizes[] = {
      {10, 500, 0, ""},
      {0, 0, 0, ""},
      {-50, -10, 0, "the coin range -50..-10 goes below 0"},
      {0, -1, 0, "the coin range 0..-1 goes below 0"},
      {10, 20, -5, "coin -5 is below 0"},
  };
  const auto& prizeChecks = ComponentType::Of<Prize>().checks;
  ASSERT_EQ(prizeChecks.size(), 1u);
  for (const PrizeCase& c : prizes) {
    Prize p;
    p.minRange = c.minRange;
    p.maxRange = c.maxRange;
    p.coin = c.coin;
    const std::string said = prizeChecks[0](&p);
    if (*c.says) EXPECT_THAT(said, ::testing::HasSubstr(c.says)) << c.minRange;
    else EXPECT_EQ(said, "") << c.minRange;
  }
  ChestPanel empty;
  EXPECT_THAT(ComponentType::Of<ChestPanel>().checks[0](&empty), ::testing::HasSubstr("chests is empty"));

  // A negative range pays nothing; the stored total and the attempt's coins stay as they were.
  OpenRoom([](ChestPanel&) { Settings::SetInt("Coin", 40); });
  const int chest = Holding(ChestUI::PrizeType::Normal);
  PrizeOf(chest)->minRange = -50;
  PrizeOf(chest)->maxRange = -10;
  room->ChooseChest(chest);
  RunFor(3.0);
  EXPECT_EQ(PrizeOf(chest)->coin, 0);
  EXPECT_EQ(Coins()->GetTotalCoin(), 40);
  EXPECT_EQ(Coins()->LevelCoin(), 0);

  // A room with nothing left to open closes by itself 2.5 s later, keys or not: no chests at all, or a row
  // opened before the keys ran out.
  for (size_t chests : {size_t(0), size_t(2)}) {
    SCOPED_TRACE(chests);
    StartEngine();
    Settings::DeleteKey("Key");
    Load("game");
    Frames(1);
    room = Engine::FindObjectsOfType<ChestPanel>(true).front();
    room->chests.resize(chests);
    PanelMgr()->ChangeState(Panels::ChestPanel, true, 0.0f);
    Frames(2);
    for (size_t i = 0; i < chests; ++i) {
      room->ChooseChest(int(i));
      RunFor(0.5);
    }
    EXPECT_GE(room->keyCount, 1);
    const double from = Time::time;
    Ref<ChestPanel> shown(room);
    const double closes = TimeWhen([&] { return Settings::HasKey("Key"); }, 4.0);
    EXPECT_NEAR(closes - from, chests ? 2.0 : 2.5, 0.1);
    Frames(1);
    EXPECT_FALSE(shown) << "the scene was reloaded";
  }
}

}  // namespace
}  // namespace botyard::test
