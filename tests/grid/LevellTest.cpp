// The level instance: counting robots off, the win two seconds after the last one, and a loss that stays.
#include <gmock/gmock.h>

#include "grid/Levell.h"
#include "screens/PanelManager.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {
namespace {

class LevellTest : public GameTest {
 protected:
  // Puts the game into play by hand: the state is set directly and the HUD replaces the home
  // panel, so the later change to the completion panel can be seen. The level is built in code, so
  // its confetti has to be looked up and assigned here.
  void SetUp() override {
    Load();
    Game()->gameState = GameState::Play;
    Panel("HomePanel")->SetActive(false);
    Panel("HUD")->SetActive(true);
    level = Engine::CreateObject("Level")->AddComponent<Levell>();
    for (auto& root : engine->Roots())
      if (root->name == "Confetti") level->confettvfx = root.get();
  }
  // Lists the robot but leaves tatahadBelen alone. Each test sets the count itself, which lets the
  // count and the list disagree where a case needs it.
  SceneObject* Robot(const std::string& name) {
    SceneObject* r = Engine::CreateObject(name);
    level->spawnedRobots.push_back(r);
    return r;
  }
  bool WinPending() const { return level->IsInvoking(&Levell::Win); }
  SceneObject* Confetti() const { return level->confettvfx.Get(); }

  Levell* level = nullptr;
};

TEST_F(LevellTest, TheLastCreatedLevelIsTheInstance) {
  EXPECT_EQ(Levell::instance.Get(), level);
  Levell* second = Engine::CreateObject("Level2")->AddComponent<Levell>();
  // The newer level takes over although the first one still exists.
  EXPECT_EQ(Levell::instance.Get(), second);
}

TEST_F(LevellTest, ThreeRobotsAtTheTowerCountDownAndTheLevelIsWonTwoSecondsAfterTheLast) {
  SceneObject* a = Robot("A");
  SceneObject* b = Robot("B");
  SceneObject* c = Robot("C");
  level->tatahadBelen = 3;
  level->RemoveRobot(a);
  EXPECT_EQ(level->tatahadBelen, 2);
  level->RemoveRobot(b);
  EXPECT_EQ(level->tatahadBelen, 1);
  EXPECT_FALSE(WinPending());
  const double last = Time::time;
  level->RemoveRobot(c);
  EXPECT_EQ(level->tatahadBelen, 0);
  EXPECT_TRUE(level->spawnedRobots.empty());
  EXPECT_TRUE(WinPending());

  double won = TimeWhen([] { return GameManager::Instance()->gameState == GameState::Completed; });
  // A delayed call can only run on a frame, so the win may come up to one frame after the two
  // seconds are over.
  EXPECT_NEAR(won - last, 2.0, kFrame + 1e-6);
  EXPECT_TRUE(Confetti()->activeSelf());
  EXPECT_TRUE(Panel("HUD")->activeSelf());  // the panels change one second after the win
  double shown = TimeWhen([] { return Panel("LevelCompletePanel")->activeSelf(); });
  // Measured from the last robot again, not from the win: 2 seconds to the win and 1 more to the
  // panels.
  EXPECT_NEAR(shown - last, 3.0, kFrame + 1e-6);
  EXPECT_FALSE(Panel("HUD")->activeSelf());
}

// Caught robots count off when caught and again when matched, but the match lowers the count only while
// other robots are still listed; the win waits for the list to empty.
TEST_F(LevellTest, CatchesAndMatchesCountOffAsTheListAllows) {
  SceneObject* a = Robot("A");
  SceneObject* b = Robot("B");
  SceneObject* c = Robot("C");
  SceneObject* d = Robot("D");
  level->tatahadBelen = 4;
  struct Step {
    SceneObject* robot;
    const char* what;
    int count;
    size_t listed;
    bool win;
  };
  // The count reaches 0 at "match B", but C and D are still listed, so no win is scheduled.
  // Catching C shortens the list and leaves the count at 0. Catching D empties the list and
  // schedules the win, and the late match of C neither lowers the count nor cancels it.
  const std::vector<Step> steps = {
      {a, "catch A", 3, 3, false}, {b, "catch B", 2, 2, false}, {a, "match A", 1, 2, false},
      {b, "match B", 0, 2, false}, {c, "catch C", 0, 1, false},  {d, "catch D", 0, 0, true},
      {c, "match C", 0, 0, true},
  };
  for (const Step& s : steps) {
    // Catch and match are the same call; the second one for a robot finds it no longer listed.
    level->RemoveRobot(s.robot);
    EXPECT_EQ(level->tatahadBelen, s.count) << s.what;
    EXPECT_EQ(level->spawnedRobots.size(), s.listed) << s.what;
    EXPECT_EQ(WinPending(), s.win) << s.what;
  }
}

TEST_F(LevellTest, WithTheCountAtZeroTheLastListedCatchSchedulesTheWinAtOnce) {
  SceneObject* a = Robot("A");
  level->tatahadBelen = 0;
  level->RemoveRobot(a);
  EXPECT_TRUE(WinPending());
  EXPECT_EQ(level->tatahadBelen, 0);  // never below zero
}

TEST_F(LevellTest, NoWinIsScheduledWhileTheLevelIsLost) {
  SceneObject* a = Robot("A");
  level->tatahadBelen = 1;
  // Set before the removal, which then empties both the list and the count: only the state holds
  // the win back.
  Game()->gameState = GameState::GameOver;
  level->RemoveRobot(a);
  EXPECT_FALSE(WinPending());
}

TEST_F(LevellTest, ALevelLostWhileItsWinIsPendingStaysLost) {
  SceneObject* a = Robot("A");
  level->tatahadBelen = 1;
  level->RemoveRobot(a);
  ASSERT_TRUE(WinPending());
  // Lets part of the two seconds pass, so the loss falls between the scheduling of the win and its
  // moment.
  Frames(30);
  Game()->gameState = GameState::GameOver;  // the grid filled up or the towers broke meanwhile
  // Runs on past the time at which the win and its panels would have come.
  RunUntil(5.0);
  EXPECT_FALSE(WinPending());
  EXPECT_EQ(Game()->gameState, GameState::GameOver);
  EXPECT_FALSE(Confetti()->activeSelf());
  EXPECT_FALSE(Panel("LevelCompletePanel")->activeSelf());
}

TEST_F(LevellTest, ARobotThatIsNotListedLeavesTheListAlone) {
  Robot("A");
  SceneObject* stranger = Engine::CreateObject("Stranger");
  level->tatahadBelen = 2;
  level->RemoveRobot(stranger);
  EXPECT_EQ(level->spawnedRobots.size(), 1u);
  // The count still drops from 2 to 1, because A is listed; this is the path a caught robot takes
  // when it is matched later. A also keeps the list from emptying, so no win follows.
  EXPECT_EQ(level->tatahadBelen, 1);
  EXPECT_FALSE(WinPending());
}

}  // namespace
}  // namespace botyard::test
