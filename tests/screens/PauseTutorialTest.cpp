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
  Game()->SetState(GameState::Completed);
  Application::OnFocusChanged.Raise(false);
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

TEST_F(PauseTutorialTest, TheTutorialShowsOnTheFirstLevelUntilTheFirstCatchAndNeverAgain) {
  Play(1);
  EXPECT_TRUE(Shown("Canvas/HUD/Tutorial"));
  Feedback::Play(Moment::Throw);
  EXPECT_TRUE(Shown("Canvas/HUD/Tutorial"));
  Feedback::Play(Moment::Catch);
  EXPECT_FALSE(Shown("Canvas/HUD/Tutorial"));
  EXPECT_TRUE(Tutorial::Done());
  Play(1);
  EXPECT_FALSE(Shown("Canvas/HUD/Tutorial")) << "done for good";
  Settings::SetInt(Tutorial::kDoneKey, 0);
  Play(2);
  EXPECT_FALSE(Shown("Canvas/HUD/Tutorial")) << "only on the first level";
}

}  // namespace
}  // namespace botyard::test
