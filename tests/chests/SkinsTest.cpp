// Skins on the shipped game scene: the selection kept across reloads and restarts, every skinned element
// restyled, a second manager refused, a bad stored index, and the ways a player gets a skin (the best
// prize, buying one, the key offer's price).
#include <functional>

#include <gmock/gmock.h>

#include "chests/ChestPanel.h"
#include "chests/KeyOffer.h"
#include "chests/KeyRefund.h"
#include "chests/Prize.h"
#include "chests/Skin.h"
#include "chests/SkinCard.h"
#include "chests/SkinManager.h"
#include "chests/SkinPrize.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

class SkinsTest : public ScreensTest {
 protected:
  // The game scene with the home panel's play control and the HUD's coin counter shown.
  void LoadGame() {
    Load("game");
    Frames(1);
    PanelMgr()->ChangeState(Panels::HUDPanel, true, 0.0f);
    RunFor(1.0);
    ASSERT_NE(Skins(), nullptr);
  }
  static SkinManager* Skins() { return SkinManager::Instance(); }
  // settings.json as it stands on disk at every moment a listener sees while `act` runs (each coin change,
  // each skin change), and after it: a kill at any of these moments leaves exactly that file. Only `keys`
  // are kept (absent ones as null).
  std::vector<nlohmann::json> StoredDuring(const std::function<void()>& act, const std::vector<std::string>& keys) {
    std::vector<nlohmann::json> seen;
    auto look = [&] {
      const nlohmann::json file = nlohmann::json::parse(ReadFile(DataDir() / "settings.json"), nullptr, false);
      nlohmann::json kept = nlohmann::json::object();
      for (const std::string& k : keys) kept[k] = file.is_object() && file.contains(k) ? file[k] : nlohmann::json();
      seen.push_back(kept);
    };
    Subscription coins = CoinManager::UpdateCoinText.Subscribe(look);
    Subscription skins = SkinManager::OnChange.Subscribe(look);
    act();
    look();
    return seen;
  }
  static UiImage* Image(const std::string& path) {
    SceneObject* o = At(path);
    return o ? o->GetComponent<UiImage>() : nullptr;
  }
  // Every skinned coin icon on screen shows the coin of the selected skin at its native size.
  static void ExpectCoinsOf(const std::string& sprite) {
    int coins = 0;
    for (Skin* s : Engine::FindObjectsOfType<Skin>(true)) {
      if (s->uiType != UIType::Sprite || s->spriteType != SpriteType::Coin) continue;
      if (!s->gameObject()->activeInHierarchy()) continue;
      UiImage* image = s->GetComponent<UiImage>();
      EXPECT_EQ(image->sprite, sprite) << s->gameObject()->Path();
      EXPECT_EQ(s->GetComponent<UiRect>()->Size(), glm::vec2(UiImage::Sprites().NativeSize(sprite)));
      ++coins;
    }
    EXPECT_GT(coins, 0);
  }
};

TEST_F(SkinsTest, ASelectionRestylesEveryElementAndSurvivesReloadsAndRestarts) {
  LoadGame();
  EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 0);
  ExpectCoinsOf("coinClassic");
  EXPECT_EQ(Image("Canvas/HomePanel/PlayButton/Body/Face")->sprite, "playClassic");

  Skins()->Unlock(1);
  Skins()->ChangeSkin(1);
  EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 1);
  ExpectCoinsOf("coinNeon");
  EXPECT_EQ(Image("Canvas/HomePanel/PlayButton/Body/Face")->sprite, "playNeon");
  const UiText* label = At("Canvas/HomePanel/PlayButton/Body/Label")->GetComponent<UiText>();
  EXPECT_EQ(label->color, Skins()->At(1)->playButtonColor);

  Game()->Replay();
  Frames(2);
  PanelMgr()->ChangeState(Panels::HUDPanel, true, 0.0f);
  RunFor(1.0);
  EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 1) << "a reload keeps the pick";
  ExpectCoinsOf("coinNeon");
  StartEngine();
  LoadGame();
  ExpectCoinsOf("coinNeon");
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SkinsTest, ASecondManagerRemovesItselfAndLeavesTheSelection) {
  LoadGame();
  Skins()->Unlock(2);
  Skins()->ChangeSkin(2);
  SkinManager* first = Skins();
  SceneObject* other = Engine::CreateObject("OtherSkins");
  other->SetActive(false);
  SkinManager* second = other->AddComponent<SkinManager>();
  second->skins = first->skins;
  other->SetActive(true);
  Ref<SceneObject> otherRef(other);
  Frames(1);
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(Skins(), first);
  EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 2);
}

TEST_F(SkinsTest, AStoredIndexThatIsNotAnOwnedSkinIsReportedAndTheFirstSkinServes) {
  struct Case {
    int stored;
    int owned;  // the stored "SkinOwned"
    const char* says;
  };
  const Case cases[] = {
      {3, -1, ""},  // every bit set, as a value that wrapped round would read: only the skins that exist count
      {4, 0b1111, "is not one of the 4 skins"},
      {-1, 0b1111, "is not one of the 4 skins"},
      {2, 0b0011, "a skin the player does not own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    StartEngine();
    Settings::SetInt("SkinIndex", c.stored);
    Settings::SetInt("SkinOwned", c.owned);
    log.Clear();
    LoadGame();
    if (!*c.says) {
      EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 3);
      continue;
    }
    EXPECT_THAT(Errors(), ::testing::Contains(::testing::HasSubstr(c.says)));
    EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 0);
    ExpectCoinsOf("coinClassic");
    // Read while the game runs, too: the skin in use is one there is.
    Settings::SetInt("SkinIndex", c.stored);
    EXPECT_EQ(Skins()->SelectedIndex(), 0);
    EXPECT_NE(Skins()->SelectedSkin(), nullptr);
  }
  // Nor does a control bound to ChangeSkin select a skin the player has not won or bought.
  log.Clear();
  Skins()->ChangeSkin(3);
  EXPECT_THAT(Errors(), ::testing::Contains(::testing::HasSubstr("ChangeSkin(3) is a skin the player does not own")));
  EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 0);
  ExpectCoinsOf("coinClassic");
}

TEST_F(SkinsTest, TheBestPrizeUnlocksTheNextSkinThenPaysAJackpot) {
  LoadGame();
  ChestPanel* room = Engine::FindObjectsOfType<ChestPanel>(true).front();
  PanelMgr()->ChangeState(Panels::ChestPanel, true, 0.0f);
  Frames(2);
  // Every chest gets a best prize: the first three unlock the three locked skins in order, the fourth pays.
  for (auto& c : room->chests) {
    ChestUI* chest = c.Get();
    // Set-up has already filled the chest, so its prize is removed before SetPrize puts a best one
    // (1) in its place.
    Engine::Destroy(chest->prize.Get());
    chest->SetPrize(1, room);
  }
  Frames(1);
  for (int i = 0; i < 4; ++i) {
    ChestUI* chest = room->chests[size_t(i)].Get();
    const int coinsBefore = Coins()->GetTotalCoin();
    // Chose spends no key, which lets four chests be revealed on a visit that starts with three.
    chest->Chose();
    RunFor(1.0);
    Frames(1);
    SkinPrize* won = chest->prize.Get()->GetComponent<SkinPrize>();
    if (i < 3) {
      // Skin 0 is owned from the start, so chests 0, 1 and 2 win skins 1, 2 and 3. Chest 3 finds
      // none locked, reports -1 and pays the jackpot instead.
      EXPECT_EQ(won->wonSkin, i + 1);
      EXPECT_TRUE(Skins()->IsOwned(i + 1));
      EXPECT_EQ(won->caption.Get()->text, Skins()->At(i + 1)->skinName);
      EXPECT_EQ(Coins()->GetTotalCoin(), coinsBefore);
    } else {
      EXPECT_EQ(won->wonSkin, -1);
      EXPECT_EQ(won->title.Get()->text, "JACKPOT!");
      EXPECT_EQ(Coins()->GetTotalCoin(), coinsBefore + won->jackpot);
    }
  }
  // One bit per skin, skin 0 lowest: 1 + 2 + 4 + 8, all four owned.
  EXPECT_EQ(Settings::GetInt("SkinOwned", 0), 0b1111);
  EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 0) << "winning a skin does not pick it";
}

TEST_F(SkinsTest, ALockedSkinIsBoughtWithCoinsOnlyWhenThePlayerCanPay) {
  LoadGame();
  At("Canvas/SkinsPanel")->SetActive(true);
  Frames(2);
  SkinCard* neon = nullptr;
  for (SkinCard* c : Engine::FindObjectsOfType<SkinCard>(true))
    if (c->index == 1) neon = c;
  ASSERT_NE(neon, nullptr);
  EXPECT_EQ(neon->statusText.Get()->text, "BUY 250");

  Coins()->UpdateCoin(200, false, true);
  neon->Choose();
  EXPECT_FALSE(Skins()->IsOwned(1));
  EXPECT_EQ(Coins()->GetTotalCoin(), 200);
  EXPECT_EQ(neon->statusText.Get()->text, "NEED 250");

  Coins()->UpdateCoin(60, false, true);
  // Paid, owned and selected are one write: no moment has the coins gone and the skin not the player's.
  const nlohmann::json before = {{"Coin", 260}, {"SkinIndex", 0}, {"SkinOwned", nullptr}};
  const nlohmann::json after = {{"Coin", 10}, {"SkinIndex", 1}, {"SkinOwned", 0b11}};
  for (const nlohmann::json& stored : StoredDuring([&] { neon->Choose(); }, {"Coin", "SkinIndex", "SkinOwned"}))
    EXPECT_TRUE(stored == before || stored == after) << stored.dump();
  EXPECT_TRUE(Skins()->IsOwned(1));
  EXPECT_EQ(Coins()->GetTotalCoin(), 10);
  EXPECT_EQ(Settings::GetInt("SkinIndex", -1), 1);
  EXPECT_EQ(neon->statusText.Get()->text, "IN USE");
  neon->Choose();  // owned: choosing again costs nothing
  EXPECT_EQ(Coins()->GetTotalCoin(), 10);
}

TEST_F(SkinsTest, TheKeyOfferIsFreeOncePerVisitThenCostsCoinsAndLocksWhenThePlayerCannotPay) {
  LoadGame();
  ChestPanel* room = Engine::FindObjectsOfType<ChestPanel>(true).front();
  KeyOffer* offer = Engine::FindObjectsOfType<KeyOffer>(true).front();
  PanelMgr()->ChangeState(Panels::ChestPanel, true, 0.0f);
  Frames(2);
  // Puts the room in the state in which the offer normally appears, without opening three chests.
  room->keyCount = 0;
  offer->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(offer->label.Get()->text, "+3 KEYS  FREE");
  offer->Buy();
  EXPECT_EQ(room->keyCount, 3);
  EXPECT_EQ(offer->label.Get()->text, "+3 KEYS  100");
  // The free grant is used up and the total is 0, so the price of 100 locks the button at once.
  EXPECT_FALSE(offer->GetComponent<UiButton>()->interactable);
  room->keyCount = 0;
  // Called past the locked button: Buy has to check the total itself.
  offer->Buy();
  EXPECT_EQ(room->keyCount, 0) << "no coins, no keys";
  Coins()->UpdateCoin(130, false, true);
  // No frame has run since the coins came in, so the offer must react to the change itself. The
  // purchase then leaves 130 - 100 = 30.
  EXPECT_TRUE(offer->GetComponent<UiButton>()->interactable);
  offer->Buy();
  EXPECT_EQ(room->keyCount, 3);
  EXPECT_EQ(Coins()->GetTotalCoin(), 30);
}

// Three keys bought for 100 coins are stored with the coins paid: a kill or a quit before they are spent
// pays back what the unspent ones are worth at the next start, and leaving the room with some left pays
// them back at once.
TEST_F(SkinsTest, BoughtKeysAreStoredWithTheirCoinsAndWhatIsUnspentIsPaidBack) {
  struct Case {
    const char* what;
    int spend;         // keys spent before the visit ends
    bool killed;       // cut short (a restart) rather than left through the room
    int refund;        // coins paid back
  };
  const Case cases[] = {
      {"killed with three left", 0, true, 100},
      {"killed with two left", 1, true, 66},
      {"killed with none left", 3, true, 0},
      {"left with two left", 1, false, 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartEngine();
    Settings::SetInt("Coin", 130);
    LoadGame();
    ChestPanel* room = Engine::FindObjectsOfType<ChestPanel>(true).front();
    KeyOffer* offer = Engine::FindObjectsOfType<KeyOffer>(true).front();
    PanelMgr()->ChangeState(Panels::ChestPanel, true, 0.0f);
    Frames(2);
    room->keyCount = 0;
    offer->freeGrants = 0;
    const nlohmann::json before = {{"Coin", 130}, {"KeyRefund", nullptr}};
    const nlohmann::json after = {{"Coin", 30}, {"KeyRefund", 100}};
    for (const nlohmann::json& stored : StoredDuring([&] { offer->Buy(); }, {"Coin", "KeyRefund"}))
      EXPECT_TRUE(stored == before || stored == after) << stored.dump();
    ASSERT_EQ(room->keyCount, 3);
    for (int i = 0; i < c.spend; ++i) room->ChooseChest(i);
    EXPECT_EQ(Settings::GetInt("KeyRefund", 0), c.refund);
    EXPECT_EQ(Settings::HasKey("KeyRefund"), c.refund > 0) << "nothing owed is nothing stored";
    // Spent keys open chests: the coins counted below are only what comes back for the unspent ones, so the
    // visit ends before any prize is revealed.
    log.Clear();
    if (c.killed) {
      StartEngine();
      EXPECT_EQ(Settings::GetInt("Coin", 0), 30) << "nothing is paid back before the game starts";
      // The coins paid back and the debt cleared are one write: a kill in between never pays twice.
      const nlohmann::json owed = {{"Coin", 30}, {"KeyRefund", c.refund ? nlohmann::json(c.refund) : nlohmann::json()}};
      const nlohmann::json paid = {{"Coin", 30 + c.refund}, {"KeyRefund", nullptr}};
      for (const nlohmann::json& stored : StoredDuring([&] { LoadGame(); }, {"Coin", "KeyRefund"}))
        EXPECT_TRUE(stored == owed || stored == paid) << stored.dump();
    } else {
      room->NoThanks();
      Frames(2);
    }
    EXPECT_EQ(Coins()->GetTotalCoin(), 30 + c.refund);
    EXPECT_FALSE(Settings::HasKey("KeyRefund"));
    LoadGame();
    EXPECT_EQ(Coins()->GetTotalCoin(), 30 + c.refund) << "paid back once";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
  }
}

// What is owed for bought keys waits where there is no wallet to pay it into (a scene without the game's
// managers), and is paid once the game scene is there.
TEST_F(SkinsTest, WhatIsOwedForKeysWaitsForAWallet) {
  StartEngine();
  Settings::SetInt("Coin", 30);
  Settings::SetInt("KeyRefund", 66);
  ASSERT_EQ(GameManager::Coins(), nullptr);
  Engine::CreateObject("Refund")->AddComponent<KeyRefund>();
  Frames(1);
  EXPECT_EQ(Settings::GetInt("KeyRefund", 0), 66);
  EXPECT_EQ(Settings::GetInt("Coin", 0), 30);
  LoadGame();
  EXPECT_EQ(Coins()->GetTotalCoin(), 96);
  EXPECT_FALSE(Settings::HasKey("KeyRefund"));
}

// Both purchases at their boundary: exactly the price buys and leaves nothing, one coin short buys nothing.
TEST_F(SkinsTest, ExactlyThePriceBuysAndOneCoinShortDoesNot) {
  LoadGame();
  At("Canvas/SkinsPanel")->SetActive(true);
  ChestPanel* room = Engine::FindObjectsOfType<ChestPanel>(true).front();
  KeyOffer* offer = Engine::FindObjectsOfType<KeyOffer>(true).front();
  PanelMgr()->ChangeState(Panels::ChestPanel, true, 0.0f);
  Frames(2);
  offer->gameObject()->SetActive(true);
  offer->freeGrants = 0;
  SkinCard* card = nullptr;
  for (SkinCard* c : Engine::FindObjectsOfType<SkinCard>(true))
    if (!Skins()->IsOwned(c->index)) card = c;
  ASSERT_NE(card, nullptr);
  for (int shortBy : {1, 0}) {
    SCOPED_TRACE(shortBy ? "one coin short" : "exactly the price");
    const bool buys = shortBy == 0;
    Settings::SetInt("Coin", offer->price - shortBy);
    Coins()->UpdateCoin(0, false, false);  // the controls hear of the new total
    EXPECT_EQ(offer->GetComponent<UiButton>()->interactable, buys);
    room->keyCount = 0;
    offer->Buy();
    EXPECT_EQ(room->keyCount, buys ? 3 : 0);
    EXPECT_EQ(Coins()->GetTotalCoin(), buys ? 0 : offer->price - 1);

    Settings::SetInt("Coin", card->price - shortBy);
    card->Choose();
    EXPECT_EQ(Skins()->IsOwned(card->index), buys);
    EXPECT_EQ(Coins()->GetTotalCoin(), buys ? 0 : card->price - 1);
    EXPECT_EQ(card->statusText.Get()->text, buys ? "IN USE" : "NEED " + std::to_string(card->price));
  }
}

}  // namespace
}  // namespace botyard::test
