// The wallet: the attempt's coins, the stored total, and the event after every change.
#include <limits>

#include <gtest/gtest.h>

#include "flow/CoinManager.h"
#include "platform/core/Settings.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

class CoinManagerTest : public HarnessTest {
 protected:
  CoinManagerTest() {
    coins = Engine::CreateObject("Managers")->AddComponent<CoinManager>();
    raised = CoinManager::UpdateCoinText.Subscribe([this] {
      ++raises;
      totalSeenByHandler = coins->GetTotalCoin();
    });
  }
  CoinManager* coins = nullptr;
  Subscription raised;
  int raises = 0;
  int totalSeenByHandler = -1;
};

TEST_F(CoinManagerTest, AFreshInstallHasNoCoinsAndAMultiplierOfOne) {
  EXPECT_EQ(coins->GetTotalCoin(), 0);
  EXPECT_EQ(coins->LevelCoin(), 0);
  EXPECT_EQ(coins->Multiplier(), 1);
  EXPECT_FALSE(Settings::HasKey("Coin"));
}

TEST_F(CoinManagerTest, EachFlagAddsToItsOwnCountAndEveryCallRaisesTheEventOnce) {
  struct Case {
    int coin;
    bool increase, save;
    int levelCoin, stored;  // after the call, starting from 10 in the attempt and 100 stored
  };
  const Case cases[] = {
      {1, true, true, 11, 101},    // a gem arriving
      {40, true, false, 50, 100},  // a chest prize: the attempt only
      {7, false, true, 10, 107},   // the level-complete payout: the store only
      {5, false, false, 10, 100},  // nothing changes, the event still goes out
      {-30, true, true, -20, 70},  // negative amounts are taken as they come
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coin << " " << c.increase << " " << c.save);
    Settings::SetInt("Coin", 100);
    coins->UpdateCoin(10 - coins->LevelCoin(), true, false);  // bring the attempt to 10
    raises = 0;
    coins->UpdateCoin(c.coin, c.increase, c.save);
    EXPECT_EQ(coins->LevelCoin(), c.levelCoin);
    EXPECT_EQ(coins->GetTotalCoin(), c.stored);
    EXPECT_EQ(raises, 1);
    // The store is written before the event, so a coin text refreshed by it shows the new total.
    EXPECT_EQ(totalSeenByHandler, c.stored);
  }
}

// A total at the end of the 32-bit range stays there instead of wrapping round to a large debt.
TEST_F(CoinManagerTest, ATotalAtTheEndOfTheRangeStaysThere) {
  Settings::SetInt("Coin", std::numeric_limits<int>::max());
  coins->UpdateCoin(1, true, true);
  EXPECT_EQ(coins->GetTotalCoin(), std::numeric_limits<int>::max());
  // Below nothing there is no sound total: a stored debt reads (and is stored) as 0, and a spend larger
  // than the total stops at 0.
  Settings::SetInt("Coin", std::numeric_limits<int>::min());
  EXPECT_EQ(coins->GetTotalCoin(), 0);
  EXPECT_EQ(Settings::GetInt("Coin", -1), 0);
  Settings::SetInt("Coin", 3);
  coins->UpdateCoin(-5, false, true);
  EXPECT_EQ(coins->GetTotalCoin(), 0);
}

TEST_F(CoinManagerTest, TheEventStartsWithAHandlerThatDoesNothingSoARaiseWithNoSubscriberIsHarmless) {
  raised.Reset();
  EXPECT_EQ(CoinManager::UpdateCoinText.Count(), 1u);
  coins->UpdateCoin(2, true, true);
  EXPECT_EQ(coins->GetTotalCoin(), 2);
  EXPECT_EQ(raises, 0);
}

TEST_F(CoinManagerTest, AnAttemptsCoinsStartAgainWithANewWalletButTheTotalStays) {
  coins->UpdateCoin(3, true, true);
  Engine::Destroy(coins->gameObject());
  Frames(1);
  CoinManager* next = Engine::CreateObject("Managers")->AddComponent<CoinManager>();
  EXPECT_EQ(next->LevelCoin(), 0);
  EXPECT_EQ(next->GetTotalCoin(), 3);
}

}  // namespace
}  // namespace botyard::test
