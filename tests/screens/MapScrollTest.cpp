// The level map's scrolling: the track follows the finger, a fling coasts on and comes to rest, and no drag
// or coast ever leaves the range.
#include <gtest/gtest.h>

#include "screens/MapScroll.h"

#include "platform/core/Accessibility.h"
#include "platform/core/Settings.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Drags the finger from `from` by `perFrame` each frame for `frames` frames, then lets go.
void Fling(MapScroll& s, float from, float perFrame, int frames) {
  s.Press(from);
  for (int i = 1; i <= frames; ++i) s.Drag(from + perFrame * float(i), kDt);
  s.Release();
}

// Coasts until it stops (or a minute passes); the seconds it took.
float CoastToRest(MapScroll& s) {
  float t = 0.0f;
  while (s.Velocity() != 0.0f && t < 60.0f) {
    s.Step(kDt);
    t += kDt;
  }
  return t;
}

TEST(MapScrollTest, AFlingCoastsOnWithTheFingersSpeedAndComesToRest) {
  MapScroll s;
  s.SetRange(0.0f, 100000.0f);
  s.Jump(5000.0f);
  Fling(s, 1000.0f, -20.0f, 10);  // the finger goes down the screen: the track scrolls on up
  EXPECT_FLOAT_EQ(s.Position(), 5200.0f) << "the track followed the finger";
  EXPECT_NEAR(s.Velocity(), 1200.0f, 2.0f);
  const float released = s.Position();
  const float took = CoastToRest(s);
  EXPECT_GT(s.Position(), released + 200.0f) << "it coasted on";
  EXPECT_LT(took, 3.0f) << "and came to rest";
  const float rest = s.Position();
  s.Step(kDt);
  EXPECT_EQ(s.Position(), rest);
}

TEST(MapScrollTest, AFingerThatStoodStillBeforeLettingGoLeavesNoCoast) {
  MapScroll s;
  s.SetRange(0.0f, 10000.0f);
  s.Jump(5000.0f);
  s.Press(800.0f);
  for (int i = 1; i <= 10; ++i) s.Drag(800.0f - 30.0f * float(i), kDt);
  for (int i = 0; i < 12; ++i) s.Drag(500.0f, kDt);  // held still
  s.Release();
  EXPECT_EQ(s.Velocity(), 0.0f);
}

TEST(MapScrollTest, NeitherADragNorACoastLeavesTheRange) {
  struct Case {
    const char* what;
    float perFrame;  // the finger's move per frame
    float end;       // where the track must stop
  };
  const Case cases[] = {{"towards the top", -100.0f, 2000.0f}, {"towards the bottom", 100.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapScroll s;
    s.SetRange(0.0f, 2000.0f);
    s.Jump(1500.0f);
    Fling(s, 1000.0f, c.perFrame, 8);  // a hard fling that would carry far past the end
    EXPECT_GE(s.Position(), 0.0f);
    EXPECT_LE(s.Position(), 2000.0f);
    CoastToRest(s);
    EXPECT_EQ(s.Position(), c.end);
    EXPECT_EQ(s.Velocity(), 0.0f) << "stopped at the end, not pressing against it";
    // Dragging on past the end holds the track at it.
    s.Press(500.0f);
    s.Drag(500.0f + 10.0f * c.perFrame, kDt);
    EXPECT_EQ(s.Position(), c.end);
  }
  MapScroll s;
  s.SetRange(0.0f, 300.0f);
  s.Jump(-50.0f);
  EXPECT_EQ(s.Position(), 0.0f);
  s.SetRange(0.0f, 100.0f);
  s.Jump(900.0f);
  EXPECT_EQ(s.Position(), 100.0f) << "a range that shrinks takes the track with it";
}

// Reduce motion: the map stops where the finger leaves it.
using MapScrollReduceMotionTest = HarnessTest;
TEST_F(MapScrollReduceMotionTest, AFlingLeavesNoCoast) {
  Settings::SetInt(Accessibility::kReduceMotionKey, 1);
  MapScroll s;
  s.SetRange(0.0f, 100000.0f);
  s.Jump(5000.0f);
  Fling(s, 1000.0f, -20.0f, 10);
  EXPECT_FLOAT_EQ(s.Position(), 5200.0f) << "the track followed the finger";
  EXPECT_EQ(s.Velocity(), 0.0f);
  s.Step(kDt);
  EXPECT_FLOAT_EQ(s.Position(), 5200.0f);
}

}  // namespace
}  // namespace botyard::test
