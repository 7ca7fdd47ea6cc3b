#include "platform/sdl/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace botyard {

namespace {

// A point of a profile that is spun around the y axis: radius, height and the outward normal in the
// (radius, height) plane.
struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;
};

// Profile points go from top to bottom; each column of the sweep has its own vertices, so a cone's apex
// gets one normal per column instead of a single smeared one.
void AddRevolution(PrimitiveMesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = std::uint32_t(mesh.vertices.size());
  const int columns = segments + 1;
  for (const ProfilePoint& point : profile) {
    for (int j = 0; j < columns; ++j) {
      float angle = glm::two_pi<float>() * float(j) / float(segments);
      glm::vec3 around{std::cos(angle), 0.0f, -std::sin(angle)};
      mesh.vertices.push_back({around * point.radius + glm::vec3(0.0f, point.y, 0.0f),
                               glm::normalize(around * point.normal.x + glm::vec3(0.0f, point.normal.y, 0.0f))});
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      std::uint32_t a = base + std::uint32_t(i * columns + j);
      std::uint32_t b = a + std::uint32_t(columns);
      mesh.indices.insert(mesh.indices.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
  }
}

void AddDisc(PrimitiveMesh& mesh, float radius, float y, bool facingUp, int segments) {
  const auto centre = std::uint32_t(mesh.vertices.size());
  const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
  mesh.vertices.push_back({{0.0f, y, 0.0f}, normal});
  for (int j = 0; j <= segments; ++j) {
    float angle = glm::two_pi<float>() * float(j) / float(segments);
    mesh.vertices.push_back({{radius * std::cos(angle), y, -radius * std::sin(angle)}, normal});
  }
  for (int j = 0; j < segments; ++j) {
    std::uint32_t a = centre + 1 + std::uint32_t(j);
    if (facingUp) {
      mesh.indices.insert(mesh.indices.end(), {centre, a, a + 1});
    } else {
      mesh.indices.insert(mesh.indices.end(), {centre, a + 1, a});
    }
  }
}

// An arc of the outline of a sphere of `radius` centred at `centreY`, from angle `from` to `to` (0 = top).
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to, int steps) {
  for (int k = 0; k <= steps; ++k) {
    float theta = from + (to - from) * float(k) / float(steps);
    glm::vec2 n{std::sin(theta), std::cos(theta)};
    profile.push_back({radius * n.x, centreY + radius * n.y, n});
  }
}

void AddBox(PrimitiveMesh& mesh) {
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // u x v = n keeps the face counter-clockwise seen from outside.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::cross(glm::vec3(0, 1, 0), n);
    glm::vec3 v = glm::cross(n, u);
    const auto base = std::uint32_t(mesh.vertices.size());
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      mesh.vertices.push_back({0.5f * (n + u * corner.x + v * corner.y), n});
    }
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(PrimitiveKind kind, int segments) {
  PrimitiveMesh mesh;
  segments = std::max(segments, 3);
  const int halfRings = std::max(segments / 4, 2);
  const float pi = glm::pi<float>();
  switch (kind) {
    case PrimitiveKind::Box:
      AddBox(mesh);
      break;
    case PrimitiveKind::Sphere: {
      std::vector<ProfilePoint> profile;
      AddArc(profile, 0.5f, 0.0f, 0.0f, pi, halfRings * 2);
      AddRevolution(mesh, profile, segments);
      break;
    }
    case PrimitiveKind::Cylinder:
      AddRevolution(mesh, {{0.5f, 1.0f, {1, 0}}, {0.5f, -1.0f, {1, 0}}}, segments);
      AddDisc(mesh, 0.5f, 1.0f, true, segments);
      AddDisc(mesh, 0.5f, -1.0f, false, segments);
      break;
    case PrimitiveKind::Capsule: {
      std::vector<ProfilePoint> profile;
      AddArc(profile, 0.5f, 0.5f, 0.0f, pi * 0.5f, halfRings);
      AddArc(profile, 0.5f, -0.5f, pi * 0.5f, pi, halfRings);
      AddRevolution(mesh, profile, segments);
      break;
    }
    case PrimitiveKind::Cone: {
      // The side rises 1 over a radius of 0.5, so its normal leans up by atan(0.5).
      const glm::vec2 side = glm::normalize(glm::vec2(1.0f, 0.5f));
      AddRevolution(mesh, {{0.0f, 0.5f, side}, {0.5f, -0.5f, side}}, segments);
      AddDisc(mesh, 0.5f, -0.5f, false, segments);
      break;
    }
    case PrimitiveKind::Plane: {
      // A grid fine enough for the highlight, which a plane is lit with per vertex (see MeshPass), and no finer:
      // a software rasteriser pays for every triangle in every tile it touches. At 12 cells a side the
      // highlight stays within 3/255 of lighting per pixel; the game's frames change by at most 1/255.
      const glm::vec3 up{0, 1, 0};
      constexpr int kCells = 12;
      for (int row = 0; row <= kCells; ++row)
        for (int column = 0; column <= kCells; ++column)
          mesh.vertices.push_back(
              {{-5.0f + 10.0f * float(column) / kCells, 0.0f, 5.0f - 10.0f * float(row) / kCells}, up});
      for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column) {
          const auto a = std::uint32_t(row * (kCells + 1) + column), b = a + 1;
          const auto c = b + kCells + 1, d = a + kCells + 1;
          mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
      break;
    }
  }
  return mesh;
}

}  // namespace botyard
