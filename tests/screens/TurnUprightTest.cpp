// The game plays upright: turned on its side, the phone shows the turn-upright screen over everything, which
// takes every press and pauses a level in play; turned back, the game is there again, paused.
#include <algorithm>
#include <vector>

#include "flow/GameManager.h"
#include "platform/core/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawOrder.h"
#include "platform/ui/UiImage.h"
#include "screens/PausePanel.h"
#include "tests/screens/ScreensFixture.h"

namespace botyard::test {
namespace {

class TurnUprightTest : public ScreensTest {
 protected:
  // The size is set before the engine starts, so the first frame already has it. Without levelUp
  // the game waits on the home panel in Start; with it the level is in Play at once.
  void StartAt(int w, int h, bool levelUp) {
    Screen::width = w;
    Screen::height = h;
    StartEngine();
    if (levelUp) Settings::SetInt("LevelUp", 1);
    Load("game");
    Frames(3);
  }
  // Changes only the size; the screen and the pause follow in a frame, so run at least one before
  // checking.
  static void Turn(int w, int h) {
    Screen::width = w;
    Screen::height = h;
  }
};

TEST_F(TurnUprightTest, InLandscapeTheScreenCoversTheGameAndTakesEveryPress) {
  StartAt(844, 390, false);
  ASSERT_TRUE(Shown("TurnUpright/Screen"));
  // Drawn last, opaque, edge to edge.
  std::vector<UiDrawItem> items;
  UiDrawOrder::CollectAll(items);
  const UiImage* cover = At("TurnUpright/Screen")->GetComponent<UiImage>();
  // The cover is found by its source, and its place in the list is kept because the items after it
  // are checked too.
  const auto drawn = std::find_if(items.begin(), items.end(), [&](const UiDrawItem& i) { return i.source == cover; });
  ASSERT_NE(drawn, items.end());
  EXPECT_EQ(drawn->colour.w, 1.0f);
  const float scale = Canvas::Main()->ScaleFactor();
  // Corners are in canvas units, so the scale factor brings them to pixels; corners 0 and 2 are
  // opposite ones, here (0, 0) and (844, 390).
  EXPECT_NEAR(drawn->corners[0].x * scale, 0.0f, 0.5f);
  EXPECT_NEAR(drawn->corners[0].y * scale, 0.0f, 0.5f);
  EXPECT_NEAR(drawn->corners[2].x * scale, 844.0f, 0.5f);
  EXPECT_NEAR(drawn->corners[2].y * scale, 390.0f, 0.5f);
  for (auto later = drawn + 1; later != items.end(); ++later)
    EXPECT_TRUE(later->source->gameObject()->IsDescendantOf(cover->gameObject())) << "drawn over the cover";
  // Two points 5 pixels in from opposite corners, and the centre: 844 / 2 = 422, 390 / 2 = 195.
  for (glm::vec2 at : {glm::vec2(5, 5), glm::vec2(422, 195), glm::vec2(839, 385)})
    EXPECT_TRUE(Canvas::AnyTakesPointerAt(at)) << at.x << ", " << at.y;
  // Without this wait the tap could miss for want of a button, and would prove nothing about the
  // cover.
  RunFor(1.5);  // the home panel's controls are in
  const glm::vec2 play = ScreenCentreOf("Canvas/HomePanel/PlayButton");
  TapAt(play);
  RunFor(1.5);
  EXPECT_TRUE(Game()->CheckState(GameState::Start)) << "the play control lies under the cover";
  EXPECT_FALSE(Shown("Canvas/PausePanel")) << "nothing to pause before a level";
  Turn(390, 844);
  Frames(1);
  EXPECT_FALSE(Shown("TurnUpright/Screen"));
}

TEST_F(TurnUprightTest, TurningThePhoneDuringALevelPausesIt) {
  StartAt(390, 844, true);
  ASSERT_TRUE(Game()->CheckState(GameState::Play));
  EXPECT_FALSE(Shown("TurnUpright/Screen"));
  RunFor(1.0);
  Turn(844, 390);
  Frames(1);
  EXPECT_TRUE(Shown("TurnUpright/Screen"));
  EXPECT_TRUE(Shown("Canvas/PausePanel"));
  EXPECT_EQ(Time::timeScale, 0.0f);
  Turn(390, 844);
  Frames(2);
  EXPECT_FALSE(Shown("TurnUpright/Screen"));
  EXPECT_TRUE(Shown("Canvas/PausePanel")) << "the player resumes when ready";
  // Turning back takes away only the cover; time stands still until Resume is tapped.
  EXPECT_EQ(Time::timeScale, 0.0f);
  Tap("Canvas/PausePanel/Sheet/Resume");
  EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace botyard::test
