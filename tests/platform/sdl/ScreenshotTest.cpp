// A whole screenshot, from a scene file to a PNG: the scene's camera, light, a cube, a UI image and a text go
// through the scene bridge and the offscreen renderer with no display, and the written file is checked.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/sdl/Frontend.h"
#include "tests/platform/sdl/ShotImage.h"
#include "tests/support/Harness.h"
namespace botyard {
namespace {

namespace fs = std::filesystem;

// The engine starts once the screen has the shot's size.
class ScreenshotTest : public test::HarnessTest {
 protected:
  ScreenshotTest() : HarnessTest({.startEngine = false}) {}
  const test::TestFolder folder{"screenshot"};
};

TEST_F(ScreenshotTest, ASceneFileBecomesAPngWithItsCubeImageAndText) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const fs::path file = folder / "shot.png";
  const glm::ivec2 size{270, 480};
  Screen::width = size.x;
  Screen::height = size.y;
  StartEngine();
  ASSERT_TRUE(engine->LoadSceneNow("test_render"));
  Frames(1);  // the canvas lays itself out to the screen
  {
    OffscreenFrames frames;
    std::string error;
    ASSERT_TRUE(frames.Capture(*engine, size, file.string(), error)) << error;
  }
  engine.reset();
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());

  test::ShotImage img = test::LoadShot(file);
  ASSERT_EQ(img.w, size.x);
  ASSERT_EQ(img.h, size.y);
  // The cube in the middle: red and lit (not black, not the clear colour).
  glm::vec4 centre = img.At(size.x / 2, size.y / 2);
  EXPECT_GT(centre.x, 0.35f);
  EXPECT_GT(centre.x, centre.y * 1.8f);
  EXPECT_GT(centre.x, centre.z * 1.8f);
  // The UI image fills the bottom-left: left half, lowest fifth.
  glm::vec4 badge = img.At(20, 20);
  EXPECT_NEAR(badge.x, 0.1f, 0.03f);
  EXPECT_NEAR(badge.y, 0.8f, 0.03f);
  EXPECT_NEAR(badge.z, 0.2f, 0.03f);
  glm::vec4 besideBadge = img.At(size.x - 20, 20);
  EXPECT_NEAR(besideBadge.z, 0.8f, 0.03f) << "right of the badge is the clear colour";
  // The title's white letters sit in the top fifth, and only there.
  int whiteTop = 0, whiteMiddle = 0;
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      glm::vec4 p = img.At(x, y);
      bool white = p.x > 0.9f && p.y > 0.9f && p.z > 0.9f;
      if (!white) continue;
      if (y >= int(size.y * 0.8f)) ++whiteTop;
      else if (y > int(size.y * 0.25f)) ++whiteMiddle;
    }
  EXPECT_GT(whiteTop, 200);
  EXPECT_EQ(whiteMiddle, 0);
}

}  // namespace
}  // namespace botyard
