// A headless run whose game is paused still ends when its frames have run its seconds.
#include "tests/headless/ScreensRunFixture.h"

namespace botyard::test {
namespace {

using PauseRunTest = ScreensRunTest;

TEST_F(PauseRunTest, APausedGameStillEndsTheRun) {
  Settings(R"({"LevelUp": 1})");
  // The HUD's pause control sits in the top left corner.
  ASSERT_TRUE(Start("--scene game --seconds 4 " + Taps({{1.0, {96, 1920 - 118}}})));
  double last = 0;
  for (auto& j : trace.Lines()) last = std::max(last, j.value("t", 0.0));
  EXPECT_GE(last, 1.0);
  EXPECT_LT(last, 1.5) << "game time stands still from the pause on";
}

}  // namespace
}  // namespace botyard::test
