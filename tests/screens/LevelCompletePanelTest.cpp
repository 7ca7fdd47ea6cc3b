// The level-complete panel: its opening (texts, staggered reveal, the completed-level notice before the
// progress is saved) and the payout (burst, one stored write, a count-up of at most 25 steps, the reload).
#include "platform/core/Content.h"
#include "platform/ui/Canvas.h"
#include "tests/screens/PlayFixture.h"

#include "grid/Levell.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Settings.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "screens/ConfettiRain.h"
#include "screens/LevelCompletePanel.h"
#include "flow/AttemptRecorder.h"
#include "flow/ReplayLink.h"
#include "platform/services/Clipboard.h"

#include <limits>
#include "screens/LockedLook.h"
#include "screens/StarRating.h"
#include "screens/UICoin.h"

namespace botyard::test {
namespace {

class LevelCompletePanelTest : public ScreensTest {
 protected:
  // Plays the scene's level to its win the way the last robot does, and waits for the panel.
  double WinLevel() {
    Frames(1);  // the level is cloned before the first frame
    Game()->SetState(GameState::Play);
    Levell* level = Levell::instance.Get();
    if (!level) return -1.0;
    level->RemoveRobot(Ref<SceneObject>());
    return TimeWhen([] { return Shown("Canvas/LevelCompletePanel"); });
  }
  // 100 stored coins, a level worth 4, won, and the panel's controls revealed.
  void WinALevelWorthFourCoins() {
    StartEngine();
    Settings::SetInt("Coin", 100);
    Load();
    Coins()->UpdateCoin(4, true, false);
    WinLevel();
    RunFor(1.1);
  }
  static size_t FlyingCoins() { return Engine::FindObjectsOfType<UICoin>().size(); }
  // The total as shown ("1,234"), read back as a number.
  static int64_t Number(std::string text) {
    std::erase(text, ',');
    return std::stoll(text);
  }
  static int TotalText() { return int(Number(Text("Canvas/LevelCompletePanel/TotalCoins/Text"))); }
};

TEST_F(LevelCompletePanelTest, OpensWithTheTotalAndTheLevelsCoinsAndRevealsItsPartsInTurn) {
  StartEngine();
  Settings::SetInt("Coin", 40);
  Load();
  Coins()->UpdateCoin(6, true, false);
  Coins()->SetMultiplier(3);
  const double shown = WinLevel();
  ASSERT_GT(shown, 0.0);
  EXPECT_EQ(Text("Canvas/LevelCompletePanel/TotalCoins/Text"), "40");
  EXPECT_EQ(Text("Canvas/LevelCompletePanel/Reward/Amount"), "+6");  // without the multiplier
  const double title = TimeWhen([] { return Shown("Canvas/LevelCompletePanel/Title"); });
  const double reward = TimeWhen([] { return Shown("Canvas/LevelCompletePanel/Reward"); });
  const double button = TimeWhen([] { return Shown("Canvas/LevelCompletePanel/ClaimButton"); });
  EXPECT_NEAR(title - shown, 0.0, kFrame + 1e-6);
  EXPECT_NEAR(reward - shown, 0.5, kFrame + 1e-6);
  EXPECT_NEAR(button - shown, 1.0, kFrame + 1e-6);
  EXPECT_FALSE(Shown("Canvas/HUD"));
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelCompletePanelTest, ReportsTheWonLevelThenSavesTheProgress) {
  StartEngine();
  Settings::SetInt("Level", 4);
  Settings::SetInt("Session", 5);
  Load();
  WinLevel();
  EXPECT_EQ(LevelCalls(), std::vector<std::string>{"levelCompleted 4"});
  EXPECT_EQ(Settings::GetInt("Level"), 5);
  EXPECT_EQ(Settings::GetInt("Session"), 6);
  EXPECT_EQ(Settings::GetInt("LevelUp"), 1);
}

TEST_F(LevelCompletePanelTest, WithNoCoinsTheControlReloadsAtOnceAndPaysNothing) {
  StartEngine();
  Settings::SetInt("Coin", 9);
  Load();
  WinLevel();
  RunFor(1.1);
  Ref<GameManager> won(Game());
  Tap("Canvas/LevelCompletePanel/ClaimButton");
  EXPECT_FALSE(won) << "the scene was reloaded";
  EXPECT_EQ(Settings::GetInt("Coin"), 9);
  EXPECT_EQ(FlyingCoins(), 0u);
  // The progress was saved: the next scene goes straight into play with the HUD.
  EXPECT_EQ(Game()->gameState, GameState::Play);
}

TEST_F(LevelCompletePanelTest, ThePayoutIsStoredOnceThenCountedUpInAtMost25StepsThenTheSceneReloads) {
  struct Case {
    int levelCoin, multiplier;
    int firstShown;  // above the total before the payout (a jump and the first step share a frame)
    int steps;       // visible values after the jump
  };
  // One coin is a payout too (it does not reload at once as none does).
  for (Case c : {Case{1, 1, 1, 1}, Case{7, 1, 1, 7}, Case{25, 1, 1, 25}, Case{50, 2, 76, 25}}) {
    const int payout = c.levelCoin * c.multiplier;
    SCOPED_TRACE(payout);
    log.Clear();
    StartEngine();
    Settings::SetInt("Coin", 1000);
    Load();
    Coins()->UpdateCoin(c.levelCoin, true, false);
    Coins()->SetMultiplier(c.multiplier);
    WinLevel();
    RunFor(1.1);
    GameManager* won = Game();
    Tap("Canvas/LevelCompletePanel/ClaimButton");
    const double earned = Time::time - kFrame;  // the click came on the release frame

    // Follow the text frame by frame until the reload.
    std::vector<int> shown;
    double storedAt = -1, firstStepAt = -1, lastStepAt = -1, reloadAt = -1;
    size_t coinsInBurst = 0;
    while (Time::time < earned + 5.0) {
      engine->Tick(kFrame);
      if (Game() != won) {
        reloadAt = Time::time;
        break;
      }
      coinsInBurst = std::max(coinsInBurst, FlyingCoins());
      if (storedAt < 0 && Settings::GetInt("Coin") == 1000 + payout) {
        storedAt = Time::time;
        if (c.steps > 1) { EXPECT_NE(TotalText(), 1000 + payout) << "the total is stored before the count-up reaches it"; }
      }
      const int value = TotalText();
      if (value != 1000 && (shown.empty() || shown.back() != value)) {
        shown.push_back(value);
        if (firstStepAt < 0) firstStepAt = Time::time;
        lastStepAt = Time::time;
      }
    }
    ASSERT_GT(reloadAt, 0.0);
    EXPECT_EQ(coinsInBurst, 15u);  // the panel's spreader: 14 + 1
    EXPECT_EQ(Settings::GetInt("Coin"), 1000 + payout);
    EXPECT_NEAR(storedAt - earned, 1.7, 2 * kFrame);
    EXPECT_NEAR(firstStepAt, storedAt, 1e-9);
    ASSERT_EQ(int(shown.size()), c.steps);
    EXPECT_EQ(shown.front(), 1000 + c.firstShown);
    EXPECT_EQ(shown.back(), 1000 + payout);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1);
    EXPECT_NEAR(reloadAt - lastStepAt, 0.41, 2 * kFrame);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
  }
}

// A total at the end of its range: the count-up shows it reaching the end and staying there, never a wrap.
TEST_F(LevelCompletePanelTest, ACountUpAtTheEndOfTheRangeStopsThere) {
  const int most = std::numeric_limits<int32_t>::max();
  StartEngine();
  Settings::SetInt("Coin", most - 3);
  Load();
  Coins()->UpdateCoin(7, true, false);
  WinLevel();
  RunFor(1.1);
  Tap("Canvas/LevelCompletePanel/ClaimButton");
  Ref<GameManager> won(Game());
  int64_t highest = 0;
  while (won && Time::time < 8.0) {
    engine->Tick(kFrame);
    if (won) highest = std::max<int64_t>(highest, Number(Text("Canvas/LevelCompletePanel/TotalCoins/Text")));
  }
  EXPECT_EQ(Settings::GetInt("Coin"), most);
  EXPECT_EQ(highest, most);
}

TEST_F(LevelCompletePanelTest, ASecondEarnDoesNothingWhetherTappedOrCalled) {
  // A tap finds the control locked; a call from elsewhere finds the payout already under way.
  for (bool tapped : {true, false}) {
    SCOPED_TRACE(tapped ? "tapped" : "called");
    WinALevelWorthFourCoins();
    auto* panel = At("Canvas/LevelCompletePanel")->GetComponent<LevelCompletePanel>();
    auto earn = [&] {
      if (tapped) Tap("Canvas/LevelCompletePanel/ClaimButton");
      else panel->Earn();
    };
    earn();
    RunFor(0.1);
    earn();
    RunFor(0.3);
    EXPECT_EQ(FlyingCoins(), 15u);
    RunFor(1.5);
    EXPECT_EQ(Settings::GetInt("Coin"), 104);
    RunFor(1.0);
    EXPECT_EQ(Settings::GetInt("Coin"), 104);
  }
}

TEST_F(LevelCompletePanelTest, TheContinueControlLooksLockedOnceEarnLocksIt) {
  WinALevelWorthFourCoins();
  SceneObject* control = At("Canvas/LevelCompletePanel/ClaimButton");
  UiImage* face = At("Canvas/LevelCompletePanel/ClaimButton/Body/Face")->GetComponent<UiImage>();
  UiText* label = At("Canvas/LevelCompletePanel/ClaimButton/Body/Label")->GetComponent<UiText>();
  const glm::vec4 green = face->color, white = label->color;
  EXPECT_GT(green.y, green.x + 0.3f) << "green as authored while it can be used";
  EXPECT_FALSE(control->GetComponent<LockedLook>()->Locked());

  Tap("Canvas/LevelCompletePanel/ClaimButton");
  EXPECT_FALSE(control->GetComponent<UiButton>()->interactable);
  EXPECT_TRUE(control->GetComponent<LockedLook>()->Locked());
  EXPECT_FLOAT_EQ(face->color.x, face->color.y) << "grey";
  EXPECT_NEAR(face->color.z, face->color.y, 0.02f) << "grey, a touch cool";
  EXPECT_LT(face->color.y, green.y);
  EXPECT_LT(label->color.x, white.x) << "its label dimmed too";
  EXPECT_FALSE(control->GetComponent<AnimationController>()->enabled()) << "no inviting pulse";

  // Unlocked again (no step of the game does it), it looks as it did.
  control->GetComponent<UiButton>()->interactable = true;
  Frames(1);
  EXPECT_EQ(face->color, green);
  EXPECT_EQ(label->color, white);
  EXPECT_TRUE(control->GetComponent<AnimationController>()->enabled());
}

// The stars come from the towers' health at the win; they are drawn in the game scene's real level.
using LevelStarsTest = PlayTest;

TEST_F(LevelStarsTest, StarsFollowTheTowersHealthLeftInBandsAndPopInOneAfterAnother) {
  struct Case {
    int hits;              // on the first level's tower of 4 (eight hits)
    float secondTower;     // a second tower of 2 under the level, broken on its own; 0 for none
    int stars;
  };
  const Case cases[] = {
      {0, 0, 3},  // untouched
      {1, 0, 2},  // 7 of 8 left
      {3, 0, 2},  // 5 of 8: above half
      {4, 0, 1},  // exactly half is not above it
      {7, 0, 1},  // the last hit left
      {0, 2, 2},  // a broken tower counts with none left: 4 of 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hits) + " hits, second tower " + std::to_string(c.secondTower));
    Play();
    if (c.secondTower > 0) {
      SceneObject* o = Engine::Clone(engine->GetContent().FindTemplate("Tower"), {-4.6f, -3.65f, 0.6f}, At("Level"));
      o->GetComponent<TowerController>()->totalhealth = c.secondTower;
      Frames(1);
      Hit(o->GetComponent<TowerController>(), int(c.secondTower / 0.5f));
      ASSERT_FALSE(o->activeSelf());
    }
    Hit(Tower(), c.hits);
    Levell::instance->Win();
    ASSERT_GT(TimeWhen([] { return Shown("Canvas/LevelCompletePanel/Title"); }), 0.0);
    EXPECT_EQ(At("Canvas/LevelCompletePanel/Title")->GetComponent<StarRating>()->Earned(), c.stars);

    const char* golds[] = {"Canvas/LevelCompletePanel/Title/StarLeft/Gold",
                           "Canvas/LevelCompletePanel/Title/StarMiddle/Gold",
                           "Canvas/LevelCompletePanel/Title/StarRight/Gold"};
    double popped[3] = {-1, -1, -1};
    const double end = Time::time + 1.5;
    while (Time::time < end) {
      Frames(1);
      for (int i = 0; i < 3; ++i)
        if (popped[i] < 0 && Shown(golds[i]) && At(golds[i])->transform.localScale.x > 0.5f) popped[i] = Time::time;
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Shown(golds[i]), i < c.stars) << golds[i];
      if (i > 0 && i < c.stars) { EXPECT_GT(popped[i], popped[i - 1] + 0.1) << "one after another"; }
    }
    EXPECT_TRUE(Shown("Canvas/LevelCompletePanel/Title/StarRight")) << "an unearned star leaves its socket";
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelStarsTest, TheConfettiFallsInFrontOfThePanelAndLetsItsControlBeTapped) {
  Play();
  Coins()->UpdateCoin(3, true, false);
  Levell::instance->Win();
  ASSERT_GT(TimeWhen([] { return Shown("Canvas/LevelCompletePanel/ClaimButton"); }), 0.0);
  ASSERT_TRUE(Shown("Confetti"));
  const std::vector<Canvas*> order = Canvas::InDrawOrder();
  EXPECT_EQ(order.back(), At("Confetti")->GetComponent<Canvas>()) << "drawn after the panels' canvas";
  size_t onScreen = 0;
  for (auto& piece : At("Confetti")->Children()) {
    const glm::vec3 p = piece->transform.Position();
    onScreen += piece->activeSelf() && p.y > 0 && p.y < 1920 && p.x > 0 && p.x < 1080;
  }
  EXPECT_GT(onScreen, 20u) << "raining over the screen, not left at the burst";

  Tap("Canvas/LevelCompletePanel/ClaimButton");
  EXPECT_FALSE(At("Canvas/LevelCompletePanel/ClaimButton")->GetComponent<UiButton>()->interactable)
      << "the tap went through the confetti to the control";
}

struct CopiedTexts : ClipboardBackend {
  bool Copy(const std::string& text, bool pageLink) override {
    texts.push_back(text);
    return pageLink && works;
  }
  std::vector<std::string> texts;
  bool works = true;
};

// SHARE copies the win's own link, which plays that win again; the notice says whether it was copied and
// goes after a moment. A run that records nothing has no link, and no SHARE.
TEST_F(LevelCompletePanelTest, ShareCopiesTheLinkOfTheWinJustPlayed) {
  for (const bool works : {true, false}) {
    SCOPED_TRACE(works ? "clipboard" : "no clipboard");
    StartEngine();
    CopiedTexts clipboard;
    clipboard.works = works;
    Clipboard::SetBackend(&clipboard);
    AttemptRecorder::Get().SetRecording(true);
    Load();
    WinLevel();
    RunFor(1.1);
    ASSERT_TRUE(Shown("Canvas/LevelCompletePanel/ShareButton"));
    Tap("Canvas/LevelCompletePanel/ShareButton");
    ASSERT_EQ(clipboard.texts.size(), 1u);
    ReplayFile shared;
    std::string error;
    ASSERT_TRUE(ReplayLink::Decode(clipboard.texts[0], AttemptRecorder::buildId, shared, &error)) << error;
    EXPECT_EQ(shared.outcome, "won");
    EXPECT_EQ(shared.level, Game()->levelManager.Get()->SpawnedName());
    EXPECT_TRUE(Shown("Canvas/LevelCompletePanel/ShareNotice"));
    EXPECT_EQ(Text("Canvas/LevelCompletePanel/ShareNotice"), works ? "LINK COPIED" : "LINK IN THE LOG");
    RunFor(1.0);
    Tap("Canvas/LevelCompletePanel/ShareButton");  // again: the notice stays for its own moment
    RunFor(1.5);
    EXPECT_TRUE(Shown("Canvas/LevelCompletePanel/ShareNotice"));
    RunFor(0.6);
    EXPECT_FALSE(Shown("Canvas/LevelCompletePanel/ShareNotice"));
    EXPECT_EQ(clipboard.texts.size(), 2u);
    Clipboard::SetBackend(nullptr);
  }
  StartEngine();
  Load();
  WinLevel();
  RunFor(1.1);
  EXPECT_TRUE(Shown("Canvas/LevelCompletePanel/ClaimButton"));
  EXPECT_FALSE(Shown("Canvas/LevelCompletePanel/ShareButton")) << "nothing recorded, nothing to share";
}

// Reduce motion: the win still bursts confetti over the panel, but fewer pieces, and they fall once instead
// of raining on.
TEST_F(LevelStarsTest, WithReduceMotionTheConfettiIsCalmerAndFallsOnce) {
  Play();
  Settings::SetInt(Accessibility::kReduceMotionKey, 1);
  Levell::instance->Win();
  ASSERT_GT(TimeWhen([] { return Shown("Canvas/LevelCompletePanel/ClaimButton"); }), 0.0);
  ASSERT_TRUE(Shown("Confetti"));
  const ConfettiRain* rain = At("Confetti")->GetComponent<ConfettiRain>();
  ASSERT_NE(rain, nullptr);
  const size_t pieces = At("Confetti")->Children().size();
  EXPECT_GT(pieces, 0u);
  EXPECT_LE(float(pieces), float(rain->count) * 0.4f);
  RunFor(8.0);
  size_t falling = 0;
  for (auto& piece : At("Confetti")->Children()) falling += piece->activeSelf();
  EXPECT_EQ(falling, 0u) << "no rain";
}

}  // namespace
}  // namespace botyard::test
