// Text measured as the renderer draws it: lines broken at '\n' stack, and a pixel size out of the renderer's
// range is measured at the size the renderer clamps it to, without spoiling the measures that follow.
#include "platform/sdl/TextMeasure.h"

#include <gtest/gtest.h>

#include "platform/sdl/TextCache.h"
#include "tests/support/Harness.h"

namespace botyard {
namespace {

class TextMeasureTest : public ::testing::Test {
 protected:
  TextMeasure font{test::kShippedContent + "/fonts/DejaVuSans-Bold.ttf"};
};

TEST_F(TextMeasureTest, LinesBrokenAtANewlineStackAndTheWidestSetsTheWidth) {
  ASSERT_TRUE(font.HasFont());
  const glm::ivec2 one = font.Size("BONUS LEVEL", 40);
  const glm::ivec2 two = font.Size("BONUS\nBONUS LEVEL", 40);
  ASSERT_GT(one.y, 0);
  EXPECT_GE(two.y, 2 * one.y - 4) << "two lines are twice as high as one";
  EXPECT_NEAR(two.x, one.x, 4) << "as wide as the widest line, not the two side by side";
}

TEST_F(TextMeasureTest, APixelSizeOutOfRangeIsMeasuredAtTheClampedSize) {
  ASSERT_TRUE(font.HasFont());
  struct Case {
    int asked, clamped;
  };
  for (const Case c : {Case{0, TextCache::kMinPixelSize}, Case{-20, TextCache::kMinPixelSize},
                       Case{100000, TextCache::kMaxPixelSize}}) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(font.Size("GO!", c.asked), font.Size("GO!", c.clamped));
  }
  EXPECT_TRUE(font.HasFont()) << "an odd size loses the font for the texts after it";
  EXPECT_GT(font.Size("GO!", 40).x, 0);
}

}  // namespace
}  // namespace botyard
