// The fade between scenes on the window's clock: the old scene's last frame darkens, the new scene comes up
// out of the dark, and a load in the middle of a fade never shows a frame that was not finished.
#include <gtest/gtest.h>

#include "platform/sdl/SceneFade.h"

namespace botyard {
namespace {

DrawList Frame(const char* sprite) {
  DrawList list;
  UiImageItem item;
  item.sprite = sprite;
  list.ui.push_back(UiItem::Image(item));
  return list;
}

TEST(SceneFadeTest, TheOldFrameDarkensThenTheNewSceneComesUpOutOfTheDark) {
  struct Case {
    double after;  // seconds after the load
    bool old;      // the kept frame is drawn
    float veil;
  };
  const double out = SceneFade::kOutSeconds, in = SceneFade::kInSeconds;
  SceneFade fade;
  EXPECT_EQ(fade.Veil(5.0), 0.0f) << "no load, no veil";
  DrawList last = Frame("old");
  fade.SceneLoaded(10.0, last);
  ASSERT_EQ(fade.KeptFrame().ui.size(), 1u);
  EXPECT_EQ(fade.KeptFrame().ui[0].image.sprite, "old");
  for (Case c : {Case{0.0, true, 0.0f}, Case{out / 2, true, 0.75f}, Case{out, false, 1.0f},
                 Case{out + in / 2, false, 0.25f}, Case{out + in, false, 0.0f}, Case{60.0, false, 0.0f}}) {
    EXPECT_EQ(fade.ShowsOld(10.0 + c.after), c.old) << c.after;
    EXPECT_NEAR(fade.Veil(10.0 + c.after), c.veil, 1e-5f) << c.after;
  }
}

TEST(SceneFadeTest, WithNothingDrawnBeforeTheNewSceneOnlyFadesIn) {
  SceneFade fade;
  DrawList nothing;
  fade.SceneLoaded(1.0, nothing);
  EXPECT_FALSE(fade.ShowsOld(1.0));
  EXPECT_NEAR(fade.Veil(1.0), 1.0f, 1e-6f);
  EXPECT_NEAR(fade.Veil(1.0 + SceneFade::kInSeconds), 0.0f, 1e-6f);
}

TEST(SceneFadeTest, ASecondLoadWhileTheOldFrameFadesKeepsThatFrameOnScreen) {
  SceneFade fade;
  DrawList last = Frame("old");
  fade.SceneLoaded(0.0, last);
  DrawList notDrawn = Frame("never-drawn");  // what the window's list holds: it drew the kept frame instead
  fade.SceneLoaded(0.05, notDrawn);
  EXPECT_EQ(fade.KeptFrame().ui[0].image.sprite, "old");
  EXPECT_TRUE(fade.ShowsOld(0.1)) << "the first fade goes on";
  // A load during the fade-in darkens from where the veil stands, never from clear.
  const double midIn = SceneFade::kOutSeconds + SceneFade::kInSeconds / 2;
  const float standing = fade.Veil(midIn);
  DrawList fresh = Frame("new");
  fade.SceneLoaded(midIn, fresh);
  EXPECT_NEAR(fade.Veil(midIn), standing, 1e-5f);
  EXPECT_EQ(fade.KeptFrame().ui[0].image.sprite, "new");
}

TEST(SceneFadeTest, TheVeilCoversTheWholeFrameOverEverythingElseAndOnlyWhileItShows) {
  SceneFade fade;
  DrawList last = Frame("old");
  fade.SceneLoaded(0.0, last);
  DrawList list = Frame("ui");
  const double darkest = SceneFade::kOutSeconds;
  ASSERT_TRUE(fade.AddVeil(list, {300, 500}, darkest));
  ASSERT_EQ(list.ui.size(), 2u);
  const UiImageItem& veil = list.ui.back().image;
  EXPECT_EQ(veil.corners[0], glm::vec2(0, 0));
  EXPECT_EQ(veil.corners[2], glm::vec2(300, 500));
  EXPECT_FLOAT_EQ(veil.colour.w, fade.colour.w);
  list.ui.pop_back();
  EXPECT_FALSE(fade.AddVeil(list, {300, 500}, 10.0)) << "clear once the fade is over";
  EXPECT_EQ(list.ui.size(), 1u);
}

}  // namespace
}  // namespace botyard
