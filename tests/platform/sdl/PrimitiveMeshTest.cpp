// The unit primitives' sizes, which scene content relies on, and the choice of detail by size on screen.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/sdl/MeshPass.h"
#include "platform/sdl/PrimitiveMesh.h"

namespace botyard {
namespace {

// Builds each kind at detail 16 and compares the bounding box of its vertices with the table, then
// takes each triangle's winding from a cross product.
TEST(PrimitiveMesh, EachKindHasItsUnitSizeAndOutwardUnitNormals) {
  struct Case {
    PrimitiveKind kind;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {PrimitiveKind::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {PrimitiveKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {PrimitiveKind::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
      {PrimitiveKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveKind::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(int(c.kind)));
    // The extents are matched to 1e-4, so round kinds need vertices right on the x and z axes; a
    // segment count divisible by four allows that.
    PrimitiveMesh mesh = PrimitiveMesh::Build(c.kind, 16);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Starts inside out, so the first vertex replaces both bounds.
    glm::vec3 min(1e9f), max(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
      min = glm::min(min, v.position);
      max = glm::max(max, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    EXPECT_LT(glm::length(min - c.min), 1e-4f);
    EXPECT_LT(glm::length(max - c.max), 1e-4f);
    // Every triangle is wound counter-clockwise seen from outside: its face normal agrees with its
    // vertices' normals.
    int inward = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
      glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      // A triangle without area has no facing; its dot product near zero could be counted as
      // inward below.
      if (glm::length(face) < 1e-7f) continue;  // the collapsed triangles at a pole
      if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshPass, DetailKeepsTheOutlineWithinHalfAPixelWithTheFewestSegments) {
  // The widest gap between a circle and its polygon, at the middle of a side: radius 8 with 16
  // segments gives 8 * (1 - cos(11.25°)), about 0.15 pixels.
  auto stray = [](float radius, int segments) { return radius * (1.0f - std::cos(glm::pi<float>() / segments)); };
  for (float radius : {0.2f, 2.0f, 8.0f, 30.0f, 60.0f, 150.0f, 400.0f, 5000.0f}) {
    const int level = MeshPass::LevelFor(radius);
    const int segments = MeshPass::kLevelSegments[level];
    SCOPED_TRACE("radius " + std::to_string(radius) + " px: " + std::to_string(segments) + " segments");
    // The finest level is exempt, having nothing finer to turn to.
    if (level < MeshPass::kLevelCount - 1) {
      EXPECT_LE(stray(radius, segments), 0.5f);
    }
    // The next coarser level must miss the half pixel, or fewer segments would have done. Level 0
    // has no coarser neighbour.
    if (level > 0) {
      EXPECT_GT(stray(radius, MeshPass::kLevelSegments[level - 1]), 0.5f);
    }
  }
  EXPECT_EQ(MeshPass::LevelFor(5000.0f), MeshPass::kLevelCount - 1);
}

}  // namespace
}  // namespace botyard
