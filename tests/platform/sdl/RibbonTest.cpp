// The ribbon's cross-sections, as geometry: bends of every sharpness keep the strip within its width, never
// fold it over itself, and keep a road flat on its ground.
#include "platform/sdl/Ribbon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace botyard {
namespace {

const glm::vec3 kUp{0, 1, 0};

// A camera above and in front of the origin, looking down at it as the game's camera looks at the field.
FrameView View() {
  DrawCamera camera;
  camera.view = glm::lookAt(glm::vec3(0, 12, -6), glm::vec3(0, 0, 2), kUp);
  camera.projection = glm::perspective(glm::radians(44.0f), 9.0f / 16.0f, 0.5f, 100.0f);
  return FrameView::From(camera);
}

float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 ab = b - a;
  const float t = glm::clamp(glm::dot(p - a, ab) / glm::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
  return glm::distance(p, a + ab * t);
}

float DistanceToLine(glm::vec3 p, const std::vector<glm::vec3>& line, bool closed) {
  float best = 1e30f;
  for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, DistanceToSegment(p, line[i], line[i + 1]));
  if (closed) best = std::min(best, DistanceToSegment(p, line.back(), line.front()));
  return best;
}

// Points along an arc of `radius` about `centre` on the ground, from angle `from` to `to`.
void Arc(std::vector<glm::vec3>& out, glm::vec3 centre, float radius, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * float(i) / float(steps);
    out.push_back(centre + radius * glm::vec3(std::cos(a), 0.0f, std::sin(a)));
  }
}

struct Case {
  std::string name;
  std::vector<glm::vec3> points;
  glm::vec3 normal;
  bool closed = false;
};

std::vector<Case> Bends() {
  const float pi = glm::pi<float>();
  std::vector<Case> cases;
  // A hairpin far tighter than the half-width, sampled finely as a road's curve is.
  Case hairpin{"hairpin tighter than the half-width", {{-3, 0, 0.2f}}, kUp};
  Arc(hairpin.points, {0, 0, 0}, 0.2f, pi * 0.5f, -pi * 0.5f, 40);
  hairpin.points.push_back({-3, 0, -0.2f});
  cases.push_back(hairpin);
  cases.push_back({"sharp corner of a polyline", {{-3, 0, 0}, {0, 0, 0}, {-2.5f, 0, 0.6f}}, kUp});
  cases.push_back({"straight back the way it came", {{0, 0, 0}, {2, 0, 0}, {0.5f, 0, 0}}, kUp});
  Case wiggle{"S-bends with short and long segments", {}, kUp};
  for (int i = 0; i < 30; ++i) wiggle.points.push_back({0.3f * float(i), 0, 0.5f * std::sin(float(i) * 1.3f)});
  cases.push_back(wiggle);
  Case loop{"closed loop smaller than the width", {}, kUp, true};
  Arc(loop.points, {1, 0, 1}, 0.3f, 0.0f, 2.0f * pi * 0.95f, 24);
  cases.push_back(loop);
  cases.push_back({"rope facing the camera through a kink",
                   {{-1, 1, 0}, {0, 1.2f, 0}, {0.1f, 1, 0.05f}, {-0.8f, 0.4f, 0}},
                   glm::vec3(0)});
  return cases;
}

TEST(RibbonTest, BendsOfAnySharpnessStayWithinTheWidthAndNeverFold) {
  const FrameView frame = View();
  const float width = 0.9f;
  Ribbon ribbon;
  std::vector<RibbonSection> sections;
  for (const Case& c : Bends()) {
    SCOPED_TRACE(c.name);
    ribbon.Build(c.points, width, c.normal, c.closed, frame, sections);
    ASSERT_GE(sections.size(), c.points.size());
    for (const RibbonSection& s : sections) {
      for (glm::vec3 v : {s.minus, s.plus}) {
        EXPECT_LE(DistanceToLine(v, c.points, c.closed), Ribbon::kMiterLimit * width * 0.5f + 1e-4f);
      }
    }
    // Every quad keeps the winding of a straight ribbon: a fold shows as a triangle wound the other way.
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
      const glm::vec3 q[4] = {sections[i].minus, sections[i + 1].minus, sections[i + 1].plus, sections[i].plus};
      const glm::vec3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
      const glm::vec3 n = glm::length(c.normal) > 0.0f ? c.normal : glm::normalize(frame.cameraPosition - centre);
      for (int t : {1, 2}) {
        const float winding = glm::dot(glm::cross(q[t] - q[0], q[t + 1] - q[0]), n);
        EXPECT_LE(winding, 1e-4f) << "quad " << i << " of " << sections.size();
      }
    }
    if (!c.closed) {
      EXPECT_NEAR(glm::distance(sections.front().minus, sections.front().plus), width, 1e-4f);
      EXPECT_NEAR(glm::distance(sections.back().minus, sections.back().plus), width, 1e-4f);
    } else {
      EXPECT_EQ(sections.back().plus, sections.front().plus) << "the loop closes on its first section";
    }
  }
}

TEST(RibbonTest, ARoadLiesFlatOnItsGroundAndARopeFacesTheCamera) {
  const FrameView frame = View();
  Ribbon ribbon;
  std::vector<RibbonSection> sections;
  const std::vector<glm::vec3> across = {{-3, 0, 4}, {0, 0, 4}, {3, 0, 4.5f}};
  ribbon.Build(across, 0.9f, kUp, false, frame, sections);
  for (const RibbonSection& s : sections) {
    EXPECT_FLOAT_EQ(s.minus.y, 0.0f);
    EXPECT_FLOAT_EQ(s.plus.y, 0.0f);
  }
  ribbon.Build(across, 0.9f, glm::vec3(0), false, frame, sections);
  for (size_t i = 0; i < sections.size(); ++i) {
    const glm::vec3 toEye = glm::normalize(frame.cameraPosition - across[i]);
    EXPECT_NEAR(glm::dot(glm::normalize(sections[i].plus - sections[i].minus), toEye), 0.0f, 1e-4f);
  }
  // Repeated points and fewer than two distinct ones draw what is left, or nothing.
  ribbon.Build({{1, 0, 1}, {1, 0, 1}, {2, 0, 1}, {2, 0, 1}}, 0.5f, kUp, false, frame, sections);
  EXPECT_EQ(sections.size(), 2u);
  ribbon.Build({{1, 0, 1}, {1, 0, 1}}, 0.5f, kUp, false, frame, sections);
  EXPECT_TRUE(sections.empty());
}

}  // namespace
}  // namespace botyard
