#include "platform/rope/Rope.h"

#include <glm/gtc/epsilon.hpp>

#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {
namespace {

using RopeComponentTest = RenderTest;

float PolylineLength(std::span<const glm::vec3> points) {
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  return total;
}

// The rig: a rope from its root at (0, 0, 0) to the child "Hook" 2 below, with 4 units of rope, and the
// hook's length cursor pointing back at the rope.
TEST_F(RopeComponentTest, HangsBetweenItsEndsWithTheAuthoredLength) {
  SceneObject* rig = CloneTemplate("RopeRig");
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(Errors().empty());
  Rope* rope = rig->GetComponent<Rope>();
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->segments, 16);
  EXPECT_EQ(rope->width, 0.05f);
  EXPECT_EQ(rope->RestLength(), 4.0f);  // readable before the rope's first frame

  Frames(120);
  const auto span = rope->Points();
  const std::vector<glm::vec3> points(span.begin(), span.end());
  ASSERT_EQ(points.size(), 16u);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(points.front(), glm::vec3(0, 0, 0), 1e-4f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(points.back(), glm::vec3(0, -2, 0), 1e-4f)));
  EXPECT_NEAR(PolylineLength(points), 4.0f, 0.1f);  // slack: it hangs at its full length

  // The rope follows its ends as they move.
  rig->FindChild("Hook")->transform.SetPosition({1, -1, 3});
  Frames(1);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(rope->Points().back(), glm::vec3(1, -1, 3), 1e-4f)));
}

TEST_F(RopeComponentTest, TheCursorSetsTheRestLength) {
  SceneObject* rig = CloneTemplate("RopeRig");
  ASSERT_NE(rig, nullptr);
  Rope* rope = rig->GetComponent<Rope>();
  RopeCursor* cursor = rig->FindChild("Hook")->GetComponent<RopeCursor>();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->rope.Get(), rope);

  // The hook pays out rope frame by frame, reading the rest length and setting a new one.
  Frames(1);
  for (int i = 0; i < 60; ++i) {
    cursor->ChangeLength(rope->RestLength() + 5.0f * kFrame);
    Frames(1);
  }
  EXPECT_NEAR(rope->RestLength(), 9.0f, 1e-3f);
  EXPECT_NEAR(rope->restLength, 9.0f, 1e-3f);
  Frames(120);
  EXPECT_NEAR(PolylineLength(rope->Points()), 9.0f, 0.2f);

  // Hauled in until the ends pull it straight.
  cursor->ChangeLength(1.0f);
  Frames(60);
  EXPECT_EQ(rope->RestLength(), 1.0f);
  EXPECT_NEAR(PolylineLength(rope->Points()), 2.0f, 0.05f);  // ends 2 apart: taut

  // Never shorter than the simulation's minimum, never NaN.
  cursor->ChangeLength(-3.0f);
  EXPECT_EQ(rope->RestLength(), RopeSim::kMinLength);
}

TEST_F(RopeComponentTest, ACursorWithoutARopeUsesTheNearestRopeAbove) {
  SceneObject* top = Engine::CreateObject("Top");
  Rope* rope = top->AddComponent<Rope>();
  SceneObject* hook = Engine::CreateObject("Hook", top);
  auto* cursor = Engine::CreateObject("Cursor", hook)->AddComponent<RopeCursor>();
  cursor->ChangeLength(7.5f);  // before the rope's first frame
  EXPECT_EQ(rope->RestLength(), 7.5f);
  Frames(1);
  EXPECT_EQ(rope->RestLength(), 7.5f);

  auto* lonely = Engine::CreateObject("Lonely")->AddComponent<RopeCursor>();
  lonely->ChangeLength(2.0f);  // nothing to do
  EXPECT_EQ(rope->RestLength(), 7.5f);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace botyard::test
