// The pause (its control, a look away, time standing still and running on) and the first-time tutorial.
#include "flow/Feedback.h"
#include "grid/H_hook.h"
#include "grid/Levell.h"
#include "platform/core/Application.h"
#include "screens/PausePanel.h"
#include "screens/Tutorial.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

class PauseTutorialTest : public ScreensTest {
 protected:
  // The settings are written before the load so that the scene starts straight in play on the
  // given level. They live in the test's data folder and outlast the engine, so a second Play()
  // still finds what the first one stored, the tutorial's done key included.
  void Play(int level = 1) {
    StartEngine();
    Settings::SetInt("LevelUp", 1);
    Settings::SetInt("Level", level);
    Load("game");
    Frames(3);
    ASSERT_TRUE(Game()->CheckState(GameState::Play));
  }
  static size_t Robots() {
    Levell* level = Levell::instance.Get();
    return level ? level->spawnedRobots.size() : 0;
  }
};

TEST_F(PauseTutorialTest, ThePauseStopsTimeUntilResumeEveryTimeAndItsTapThrowsNothing) {
  Play();
  RunFor(2.5);
  const size_t walking = Robots();
  ASSERT_GT(walking, 0u);
  Tap("Canvas/HUD/PauseButton");
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_FALSE(H_hook::instance.Get()->isthrow) << "the tap was the pause control's";
  const double at = Time::time;
  Frames(180);  // three seconds of frames: no robot released, no timer run
  EXPECT_EQ(Time::time, at);
  EXPECT_EQ(Robots(), walking);
  // The settings open over the pause and animate on real time.
  Tap("Canvas/PausePanel/Sheet/SettingsButton");
  Frames(30);
  EXPECT_TRUE(Shown("Canvas/SettingsPanel"));
  EXPECT_FLOAT_EQ(At("Canvas/SettingsPanel/Sheet")->transform.localScale.x, 1.0f);
  Tap("Canvas/SettingsPanel/Close");
  Tap("Canvas/PausePanel/Sheet/Resume");
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::timeScale, 1.0f);
  RunFor(3.0);
  EXPECT_GT(Robots(), walking) << "the wave goes on";

  // And the second pause of the level stops time as the first did.
  Tap("Canvas/HUD/PauseButton");
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::timeScale, 0.0f);
  const double again = Time::time;
  Frames(60);
  EXPECT_EQ(Time::time, again);
  Tap("Canvas/PausePanel/Sheet/Resume");
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(PauseTutorialTest, LookingAwayPausesOnlyDuringALevel) {
  Play();
  Application::OnFocusChanged.Raise(false);
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  Tap("Canvas/PausePanel/Sheet/Resume");
  // Leaves play without loading anything, so the same loss of focus now differs only in the game
  // state.
  Game()->SetState(GameState::Completed);
  Application::OnFocusChanged.Raise(false);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

// RESTART plays the level again and HOME goes to the home panel (its skins and settings); either leaves the
// level as a failed attempt, changes no progress, and lets time run again in the scene that follows.
TEST_F(PauseTutorialTest, RestartAndHomeLeaveTheLevelAsAFailedAttempt) {
  struct Case {
    const char* control;
    bool home;  // the next scene waits on the home panel
  };
  for (Case c : {Case{"Restart", false}, Case{"Home", true}}) {
    SCOPED_TRACE(c.control);
    Play(3);
    Settings::SetInt("Coin", 70);
    RunFor(2.0);
    Tap("Canvas/HUD/PauseButton");
    ASSERT_TRUE(Shown("Canvas/PausePanel"));
    Frames(30);  // the sheet has popped in
    const auto stored = Settings::All();
    const Ref<GameManager> before = Game();
    Tap(std::string("Canvas/PausePanel/Sheet/Actions/") + c.control);
    Frames(2);
    EXPECT_EQ(before.Get(), nullptr) << "the scene was reloaded";
    ASSERT_NE(Game(), nullptr);
    EXPECT_EQ(Robots(), 0u);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    EXPECT_EQ(Settings::All(), stored) << "no progress changes";
    const std::vector<std::string> calls = LevelCalls();
    std::vector<std::string> expected = {"levelStarted 3", "levelFailed 3"};
    if (!c.home) expected.push_back("levelStarted 3");  // the new attempt's HUD
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - long(expected.size()), calls.end()), expected);
    if (c.home) {
      EXPECT_TRUE(Game()->CheckState(GameState::Start)) << "the level waits behind the home panel";
      EXPECT_TRUE(Shown("Canvas/HomePanel"));
      EXPECT_FALSE(Shown("Canvas/HUD"));
      RunFor(1.0);
      EXPECT_EQ(Robots(), 0u);
      Tap("Canvas/HomePanel/SkinsButton");
      EXPECT_TRUE(Shown("Canvas/SkinsPanel"));
    } else {
      EXPECT_TRUE(Game()->CheckState(GameState::Play));
      EXPECT_TRUE(Shown("Canvas/HUD"));
      // Restart is for the one load that follows it: with the progress moved on, the next load plays what
      // the progression gives, not the restarted level again.
      const std::string restarted = Game()->levelManager.Get()->SpawnedName();
      Settings::SetInt("Level", 5);
      Settings::SetInt("LevelIndex", 4);
      Game()->Replay();
      Frames(3);
      EXPECT_NE(Game()->levelManager.Get()->SpawnedName(), restarted);
    }
  }
  // Home is for the one load that follows it: the next attempt plays at once again.
  Game()->Replay();
  Frames(3);
  EXPECT_TRUE(Game()->CheckState(GameState::Play));
}

// A bonus level is a fresh random pick on every load; RESTART plays the one the player gave up again.
TEST_F(PauseTutorialTest, RestartPlaysTheSameBonusLevelAgain) {
  StartEngine();
  Settings::SetInt("LevelUp", 1);
  Settings::SetInt("Session", 3);
  Load("game");
  Frames(3);
  LevelManager* lm = Game()->levelManager.Get();
  ASSERT_TRUE(lm->IsBonusLevel());
  const std::string played = lm->SpawnedName();
  for (int attempt = 1; attempt <= 6; ++attempt) {
    Tap("Canvas/HUD/PauseButton");
    Frames(30);
    Tap("Canvas/PausePanel/Sheet/Actions/Restart");
    Frames(2);
    lm = Game()->levelManager.Get();
    EXPECT_TRUE(lm->IsBonusLevel()) << attempt;
    EXPECT_EQ(lm->SpawnedName(), played) << attempt;
  }
  Game()->Replay();  // a replay after losing draws afresh, as before
  Frames(2);
  EXPECT_TRUE(Game()->levelManager.Get()->IsBonusLevel());
}

TEST_F(PauseTutorialTest, TheTutorialShowsOnTheFirstLevelUntilTheFirstCatchAndNeverAgain) {
  Play(1);
  EXPECT_TRUE(Shown("Canvas/HUD/Tutorial"));
  // A throw alone must not end the tutorial; the catch does.
  Feedback::Play(Moment::Throw);
  EXPECT_TRUE(Shown("Canvas/HUD/Tutorial"));
  Feedback::Play(Moment::Catch);
  EXPECT_FALSE(Shown("Canvas/HUD/Tutorial"));
  EXPECT_TRUE(Tutorial::Done());
  Play(1);
  EXPECT_FALSE(Shown("Canvas/HUD/Tutorial")) << "done for good";
  // With the done mark cleared, only the level number can keep the tutorial hidden.
  Settings::SetInt(Tutorial::kDoneKey, 0);
  Play(2);
  EXPECT_FALSE(Shown("Canvas/HUD/Tutorial")) << "only on the first level";
}

}  // namespace
}  // namespace botyard::test
