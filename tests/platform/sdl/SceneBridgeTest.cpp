// What the scene bridge makes of a drawn path: the road the renderer lays on the ground.
#include "platform/sdl/SceneBridge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/path/Path.h"

namespace botyard {
namespace {

TEST(SceneBridgeTest, ADrawnPathLiesFlatWithItsBendsSampledFinelyAndItsStraightsSparsely) {
  Engine engine;
  SceneObject* road = Engine::CreateObject("Road");
  road->transform.SetPosition({0, -3.65f, 0});
  Path* path = road->AddComponent<Path>();
  // A long straight, then a hairpin as tight as the shipped levels' (and tighter than the road's half-width).
  path->points = {{-8, 0, 0}, {3, 0, 0}, {3.6f, 0, 0.35f}, {3, 0, 0.7f}, {-8, 0, 0.7f}};
  path->drawWidth = 0.9f;
  DrawList list;
  SceneBridge::Build(engine, {1080, 1920}, list);
  ASSERT_EQ(list.lines.size(), 1u);
  const DrawLine& line = list.lines.front();
  EXPECT_EQ(line.normal, glm::vec3(0, 1, 0));
  EXPECT_FALSE(line.closed);
  ASSERT_GE(line.points.size(), 3u);
  EXPECT_LT(glm::distance(line.points.front(), glm::vec3(-8, -3.65f, 0)), 1e-4f);
  EXPECT_LT(glm::distance(line.points.back(), glm::vec3(-8, -3.65f, 0.7f)), 1e-4f);
  float longest = 0.0f, sharpest = 0.0f;
  for (size_t i = 0; i + 1 < line.points.size(); ++i) {
    longest = std::max(longest, glm::distance(line.points[i], line.points[i + 1]));
    if (i == 0) continue;
    const glm::vec3 in = glm::normalize(line.points[i] - line.points[i - 1]);
    const glm::vec3 out = glm::normalize(line.points[i + 1] - line.points[i]);
    sharpest = std::max(sharpest, std::acos(glm::clamp(glm::dot(in, out), -1.0f, 1.0f)));
  }
  EXPECT_LE(longest, 2.05f) << "straights keep a point every couple of units";
  // As fine as the curve's own samples round the hairpin: far from the half radian where joins turn round.
  EXPECT_LT(sharpest, 0.35f) << "no corner where the curve bends";
  EXPECT_LT(line.points.size(), path->Curve().SampledPoints().size() / 3) << "the straights are thinned";
}

}  // namespace
}  // namespace botyard
