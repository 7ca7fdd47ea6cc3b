// An attempt is kept as the kind of attempt it was: a won level played again for its stars is recorded as
// one, and played back as one (the progression left where it is, the number it showed shown again).
#include <fstream>

#include <gtest/gtest.h>

#include "flow/AttemptRecorder.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/NextLoad.h"
#include "platform/core/Settings.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

class AttemptRecorderTest : public HarnessTest {
 protected:
  AttemptRecorderTest() : HarnessTest({.seed = 7, .dataFolder = true, .settingsFile = true, .startEngine = false}) {}
};

TEST_F(AttemptRecorderTest, AReplayForStarsIsRecordedAndPlayedBackAsOne) {
  std::ofstream(DataDir() / "settings.json") << "{\"LevelUp\":1,\"Level\":5}\n";
  struct Case {
    const char* name;
    bool stars;
  };
  for (const Case c : {Case{"for-stars", true}, Case{"progression", false}}) {
    SCOPED_TRACE(c.name);
    StartEngine();
    AttemptRecorder::Get().SetRecording(true);
    if (c.stars) NextLoad::Get().AskReplay("Level2", 2);
    else NextLoad::Get().AskLevel("Level2");
    LoadScene("game");
    RunFor(0.5);
    ReplayFile start;
    ASSERT_TRUE(AttemptRecorder::Get().LastStart(start));
    EXPECT_EQ(start.ask, "Level2");
    EXPECT_EQ(start.askStars, c.stars);
    // Through the file's text, as a replay is kept.
    ReplayFile kept;
    std::string error;
    start.steps = {{1.0f / 60, 1}};
    ASSERT_TRUE(kept.Parse(start.Text(), "kept", start.build, &error)) << error;

    StartEngine();
    kept.AskNextLoad();
    LoadScene("game");
    RunFor(0.5);
    LevelManager* lm = GameManager::Instance()->levelManager.Get();
    EXPECT_EQ(lm->SpawnedName(), "Level2");
    EXPECT_EQ(lm->IsReplay(), c.stars);
    EXPECT_EQ(lm->ShownLevel(), c.stars ? 2 : 5);
  }
}

}  // namespace
}  // namespace botyard::test
