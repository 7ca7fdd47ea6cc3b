// The game state machine: registration, the "LevelUp" start, state changes and reloads.
#include <gmock/gmock.h>

#include "flow/CoinManager.h"
#include "flow/FileManager.h"
#include "flow/LevelManager.h"
#include "flow/TapticManager.h"
#include "platform/core/Input.h"
#include "platform/core/Settings.h"
#include "screens/PanelManager.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;
using GameManagerTest = GameTest;

// Checks GameManager on small test scenes: which state it starts in, when the panels follow, which
// manager stays registered, and what a reload replaces. Load runs the creation step only, so the
// start state can be read at once, while the panel swap and the frame rate need a further frame. A
// reload waits for the end of the frame, so the old manager still answers until Frames has run.
// Settings such as "LevelUp" are written before Load because the start state is decided during
// creation.
TEST_F(GameManagerTest, AFreshInstallWaitsInStartWithTheHomePanelAndFindsItsFiveSiblings) {
  // Set to the opposite first, so that the false below can only come from loading the scene.
  Input::multiTouchEnabled = true;
  Load();
  GameManager* gm = Game();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gameState, GameState::Start);
  EXPECT_FALSE(Input::multiTouchEnabled);
  SceneObject* managers = gm->gameObject();
  EXPECT_EQ(gm->panelManager.Get(), managers->GetComponent<PanelManager>());
  EXPECT_EQ(gm->levelManager.Get(), managers->GetComponent<LevelManager>());
  EXPECT_EQ(gm->coinManager.Get(), managers->GetComponent<CoinManager>());
  EXPECT_EQ(gm->tapticManager.Get(), managers->GetComponent<TapticManager>());
  EXPECT_EQ(gm->fileManager.Get(), managers->GetComponent<FileManager>());
  // Two missing managers would also compare equal, as null, so the last sibling is checked for
  // being there.
  EXPECT_NE(gm->fileManager.Get(), nullptr);

  RunUntil(2.0);
  EXPECT_EQ(gm->gameState, GameState::Start);
  EXPECT_TRUE(Panel("HomePanel")->activeSelf());
  EXPECT_FALSE(Panel("HUD")->activeSelf());
  // Load emptied the probe log, so any panel switched on or off during the two seconds would show
  // up here.
  EXPECT_TRUE(PanelProbe::log.empty());
}

TEST_F(GameManagerTest, LevelUpPlaysAtOnceAndSwapsThePanelsWhenTheRoutinesFirstResume) {
  Settings::SetInt("LevelUp", 1);
  Load();
  EXPECT_EQ(Game()->gameState, GameState::Play);
  EXPECT_TRUE(Panel("HomePanel")->activeSelf());  // not inside the creation step
  EXPECT_FALSE(Panel("HUD")->activeSelf());
  Frames(1);
  EXPECT_FALSE(Panel("HomePanel")->activeSelf());
  EXPECT_TRUE(Panel("HUD")->activeSelf());
  // The order matters too: the home panel goes before the HUD comes.
  EXPECT_THAT(PanelProbe::What(), ElementsAre("HomePanel off", "HUD on"));
}

TEST_F(GameManagerTest, LevelUpOtherThanOneKeepsTheHomePanel) {
  // Any stored value but 1 must count as no level-up; a test for non-zero would wrongly start play
  // here.
  Settings::SetInt("LevelUp", 2);
  Load();
  Frames(3);
  EXPECT_EQ(Game()->gameState, GameState::Start);
  EXPECT_TRUE(Panel("HomePanel")->activeSelf());
}

TEST_F(GameManagerTest, ASecondManagerRemovesItsOwnObjectAndTheFirstKeepsItsSiblings) {
  Load("twomanagers");
  GameManager* gm = Game();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gameObject()->name, "Managers");
  PanelManager* firstPanels = gm->gameObject()->GetComponent<PanelManager>();
  Frames(2);
  EXPECT_EQ(Game(), gm);
  EXPECT_EQ(gm->panelManager.Get(), firstPanels);
  EXPECT_EQ(Engine::Find("SecondManagers"), nullptr);
  // The refused object's level manager never started: only the first manager spawned a level.
  EXPECT_EQ(Engine::FindObjectsOfType<LevelManager>().size(), 1u);
  EXPECT_THAT(Engine::Find("L0"), ::testing::NotNull());
  int levels = 0;
  // Find returns a single object and cannot reveal a duplicate, so the scene roots named L0 are
  // counted.
  for (auto& root : engine->Roots()) levels += root->name == "L0";
  EXPECT_EQ(levels, 1);
}

TEST_F(GameManagerTest, AReloadRegistersTheNewManagerThoughTheOldOneIsStillRegistered) {
  Load();
  // Follows the old manager through the reload and becomes null when it is destroyed, so a new
  // object at the same address cannot be mistaken for it.
  Ref<GameManager> old(Game());
  // Differs from the start state, so Start after the reload proves a new manager and not the old
  // one carried over.
  Game()->gameState = GameState::GameOver;
  Game()->Replay();
  EXPECT_EQ(Game(), old.Get());  // the reload happens at the end of the frame
  Frames(1);
  EXPECT_TRUE(old.IsNull());
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->gameState, GameState::Start);
  // The new manager must hold the panel manager of its own object, not one left from the old
  // scene.
  EXPECT_EQ(Game()->panelManager->gameObject(), Game()->gameObject());
}

TEST_F(GameManagerTest, AskingForReplayReloadsTheSceneAndNeverStoresIt) {
  Settings::SetInt("LevelUp", 1);
  Load();
  Frames(1);
  Game()->SetState(GameState::GameOver);
  Ref<GameManager> old(Game());
  Game()->SetState(GameState::Replay);
  // Replay is a request, not a state: until the reload the old manager keeps GameOver.
  EXPECT_EQ(old->gameState, GameState::GameOver);
  // The reload ends this frame, so the new scene has had its creation step but no frame of its
  // own. That is why it is already in Play with the home panel still up, and the swap needs the
  // next Frames(1).
  Frames(1);
  EXPECT_TRUE(old.IsNull());
  // The new attempt goes straight to play again, and its panels swap on its own first routine pass.
  EXPECT_EQ(Game()->gameState, GameState::Play);
  EXPECT_TRUE(Panel("HomePanel")->activeSelf());
  Frames(1);
  EXPECT_FALSE(Panel("HomePanel")->activeSelf());
  EXPECT_TRUE(Panel("HUD")->activeSelf());
}

TEST_F(GameManagerTest, SetStateStoresEveryOtherStateUnguarded) {
  Load();
  // Replay is left out because it reloads instead of being stored. The order includes jumps such
  // as Completed to GameOver, which must be accepted too.
  for (GameState s : {GameState::Play, GameState::Completed, GameState::GameOver, GameState::Pause, GameState::Start}) {
    Game()->SetState(s);
    EXPECT_EQ(Game()->gameState, s);
  }
}

TEST_F(GameManagerTest, CheckStateComparesTheWholeValue) {
  Load();
  for (GameState s : {GameState::Start, GameState::Play, GameState::GameOver, GameState::Completed, GameState::Pause}) {
    Game()->gameState = s;
    // Goes through the states one by one, so that only an exact match with Play may answer true,
    // not a state that merely shares bits with it.
    EXPECT_EQ(Game()->CheckState(GameState::Play), s == GameState::Play) << EnumName(s);
    EXPECT_TRUE(Game()->CheckState(s));
  }
}

TEST_F(GameManagerTest, TheTargetFrameRateIsSetToSixtyOnEveryLoad) {
  Load();
  EXPECT_NE(Time::targetFrameRate, 60);
  Frames(1);
  EXPECT_EQ(Time::targetFrameRate, 60);
  // Undoes the setting by hand, so the second 60 has to come from the reloaded scene.
  Time::targetFrameRate = -1;
  Game()->Replay();
  // The first frame ends with the reload; the second is the new scene's first, in which the rate
  // is set.
  Frames(2);
  EXPECT_EQ(Time::targetFrameRate, 60);
}

}  // namespace
}  // namespace botyard::test
