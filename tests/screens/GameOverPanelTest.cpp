// The game-over panel: its text at once, the replay control after a second, the failed-level notice with
// the lost level's number, and a replay of the same level.
#include "tests/screens/PlayFixture.h"

namespace botyard::test {
namespace {

using GameOverPanelTest = ScreensTest;

TEST_F(GameOverPanelTest, ShowsItsTextThenItsReplayControlAndReportsTheLostLevel) {
  StartEngine();
  Settings::SetInt("Level", 4);
  Load();
  Game()->SetState(GameState::Play);
  LoseLevel();
  const double shown = TimeWhen([] { return Shown("Canvas/GameOverPanel"); });
  EXPECT_NEAR(shown, 1.0, 2 * kFrame);
  EXPECT_FALSE(Shown("Canvas/HUD"));
  EXPECT_FALSE(Shown("Canvas/GameOverPanel/Card/TryAgain"));  // when the routines first resume
  Frames(1);
  EXPECT_TRUE(Shown("Canvas/GameOverPanel/Card/TryAgain"));
  EXPECT_EQ(LevelCalls(), std::vector<std::string>{"levelFailed 4"});

  // The replay control is not there to be tapped in the panel's first second.
  RunFor(0.8);
  Tap("Canvas/GameOverPanel/Card/ReplayButton");
  EXPECT_EQ(Game()->gameState, GameState::GameOver);
  const double button = TimeWhen([] { return Shown("Canvas/GameOverPanel/Card/ReplayButton"); });
  EXPECT_NEAR(button - shown, 1.0, 2 * kFrame);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(GameOverPanelTest, ReplayReloadsTheSameLevelAndWritesNoProgress) {
  StartEngine();
  Settings::SetInt("Level", 4);
  Settings::SetInt("LevelIndex", 1);
  Load();
  Game()->SetState(GameState::Play);
  LoseLevel();
  RunFor(2.5);
  const auto before = Settings::All();
  Ref<GameManager> lost(Game());
  Tap("Canvas/GameOverPanel/Card/ReplayButton");
  // A new scene, a new manager (which may well sit where the old one was freed: compare handles).
  EXPECT_FALSE(lost);
  EXPECT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->gameState, GameState::Start);  // no level completed yet: the home panel again
  EXPECT_TRUE(Shown("Canvas/HomePanel"));
  EXPECT_EQ(Settings::All(), before);
  Frames(1);  // the level is cloned before the first frame
  ASSERT_NE(At("Level/MarkerB"), nullptr) << "the same level template (index 1) again";
}

using GameOverCauseTest = PlayTest;

TEST_F(GameOverCauseTest, ThePanelSaysWhyTheLevelWasLostAndTheFirstCauseStands) {
  struct Case {
    const char* what;
    void (*lose)();
    const char* says;
  };
  const Case cases[] = {
      {"robots broke the tower", [] { Hit(Tower(), 8); }, "TOWER DESTROYED"},
      {"the grid filled up", [] { RobotFactory::instance->Lose(); }, "FACTORY FULL"},
      {"the grid filled up, then robots broke the tower",
       [] {
         RobotFactory::instance->Lose();
         Hit(Tower(), 8);
       },
       "FACTORY FULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play();
    EXPECT_EQ(Text("Canvas/GameOverPanel/Card/Cause"), "");
    c.lose();
    ASSERT_GT(TimeWhen([] { return Shown("Canvas/GameOverPanel"); }), 0.0);
    EXPECT_EQ(Text("Canvas/GameOverPanel/Card/Cause"), c.says);
    EXPECT_TRUE(Shown("Canvas/GameOverPanel/Card/Cause"));
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace botyard::test
