// While another copy of the game keeps the data folder (a second window), this one shows "Botyard is open in
// another window" over everything: it takes every press and nothing is stored. PLAY HERE waits for the other
// copy to end, then the game goes on here, from the stored progress.
#include "flow/GameManager.h"
#include "platform/core/DataLock.h"
#include "platform/core/Settings.h"
#include "screens/OpenElsewhere.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/OtherCopy.h"

namespace botyard::test {
namespace {

constexpr const char* kScreen = "OpenElsewhere/Screen";

class OpenElsewhereTest : public ScreensTest {
 protected:
  // The other copy holds the folder's lock, as a running game does.
  std::unique_ptr<OtherCopy> OtherWindow() {
    const std::string dir = DataDir().string();
    return std::make_unique<OtherCopy>([dir] {
      auto* lock = new DataLock;  // held for as long as the child lives
      if (!lock->TryHold(dir)) ::_exit(1);
    });
  }
};

TEST_F(OpenElsewhereTest, TheScreenCoversTheGameUntilPlayHereTakesItOverFromTheEndedCopy) {
  auto other = OtherWindow();
  ASSERT_TRUE(other->Ready());
  StartEngine();
  Load("game");
  Frames(3);
  ASSERT_TRUE(Shown(kScreen));
  EXPECT_EQ(Text("OpenElsewhere/Screen/Sheet/Title"), "Botyard is open\nin another window");
  RunFor(1.5);  // the home panel's controls are in, under the screen
  TapAt(ScreenCentreOf("Canvas/HomePanel/PlayButton"));
  RunFor(1.5);
  EXPECT_TRUE(Game()->CheckState(GameState::Start)) << "the play control lies under the screen";

  Tap("OpenElsewhere/Screen/Sheet/PlayHere");
  Frames(2);
  EXPECT_TRUE(Shown(kScreen)) << "the other window still runs";
  EXPECT_EQ(Text("OpenElsewhere/Screen/Sheet/Line"), "Close it there and\nthe game goes on here");
  const GameManager* before = Game();
  other->Kill();
  Frames(3);
  EXPECT_FALSE(Shown(kScreen));
  EXPECT_FALSE(Settings::KeptElsewhere());
  EXPECT_NE(Game(), before) << "the game scene is loaded again, on the progress read again";
  Settings::SetInt("Coin", 5);
  EXPECT_NE(ReadFile(DataDir() / "settings.json").find("\"Coin\": 5"), std::string::npos) << "stored from here now";
}

TEST_F(OpenElsewhereTest, NothingCoversTheGameOfTheCopyThatKeepsTheProgress) {
  StartEngine();
  Load("game");
  Frames(3);
  EXPECT_FALSE(Shown(kScreen));
  auto other = OtherWindow();
  EXPECT_FALSE(other->Ready()) << "a second copy cannot take the folder";
  Frames(2);
  EXPECT_FALSE(Shown(kScreen));
}

}  // namespace
}  // namespace botyard::test
