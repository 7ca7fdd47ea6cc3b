// The start of a level: "GO!" over the second before the first robot rolls out, and a bonus level
// announced as one (the banner, the HUD's caption and mark) instead of showing the next regular number.
#include "grid/Levell.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

class StartBeatTest : public ScreensTest {
 protected:
  // The settings go in between StartEngine and Load, so the scene already starts from them. No
  // frame is run here, which lets a caller watch play from its very first frame.
  void Play(int session) {
    StartEngine();
    Settings::SetInt("LevelUp", 1);
    Settings::SetInt("Level", 3);
    Settings::SetInt("LevelIndex", 2);
    Settings::SetInt("Session", session);
    Load("game");
  }
  static size_t Robots() {
    Levell* level = Levell::instance.Get();
    return level ? level->spawnedRobots.size() : 0;
  }
};

TEST_F(StartBeatTest, GoIsShownOverTheSecondBeforeTheFirstRobotIsReleased) {
  Play(2);
  // Below zero means not seen yet.
  double firstGo = -1, lastGo = -1, release = -1;
  // The limit of 5 s ends the loop when no robot ever comes; release is then still -1 and the
  // assertion below fails.
  while (release < 0 && Time::time < 5.0) {
    Frames(1);
    // GO! is looked for before the robots, so if both were there in one frame, lastGo would equal
    // release and the check that it is gone would fail.
    if (Shown("Canvas/StartBeat/Go")) {
      if (firstGo < 0) firstGo = Time::time;
      lastGo = Time::time;
    }
    if (Robots() > 0) release = Time::time;
  }
  ASSERT_GT(release, 0.0);
  EXPECT_NEAR(release, 1.5 + 2 * kFrame, 1.5 * kFrame) << "released as always, 1.5 s after the first frame of play";
  ASSERT_GT(firstGo, 0.0) << "GO! was shown";
  EXPECT_NEAR(firstGo, release - 1.0, 1.5 * kFrame);
  EXPECT_LT(lastGo, release) << "gone as the robot comes";
  // Together with the line above, this puts the last sight of GO! in the frame just before the
  // release.
  EXPECT_GE(lastGo, release - 1.5 * kFrame);
  RunFor(3.0);
  EXPECT_FALSE(Shown("Canvas/StartBeat/Go")) << "once a level";
  EXPECT_FALSE(Shown("Canvas/StartBeat/Banner")) << "a regular level has no banner";
}

TEST_F(StartBeatTest, ABonusLevelIsAnnouncedAndNamedAsABonus) {
  struct Case {
    int session;
    const char* caption;
    const char* current;
    const char* next;
    bool banner;
  };
  // Only the session differs: on the bonus level the regular level 3 is still to come, so it
  // stands as next.
  for (Case c : {Case{3, "BONUS LEVEL", "\u2605", "3", true}, Case{4, "LEVEL", "3", "4", false}}) {
    SCOPED_TRACE(c.session);
    Play(c.session);
    Frames(3);
    EXPECT_EQ(Game()->levelManager.Get()->IsBonusLevel(), c.banner);
    EXPECT_EQ(Text("Canvas/HUD/LevelBar/Caption"), c.caption);
    EXPECT_EQ(Text("Canvas/HUD/LevelBar/Current/Text"), c.current);
    EXPECT_EQ(Text("Canvas/HUD/LevelBar/Next/Text"), c.next);
    EXPECT_EQ(Shown("Canvas/StartBeat/Banner"), c.banner) << "from the start of play";
    RunFor(2.5);
    EXPECT_FALSE(Shown("Canvas/StartBeat/Banner")) << "and gone before long";
  }
}

}  // namespace
}  // namespace botyard::test
