#pragma once

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace botyard {

// A hanging rope between two pinned ends: verlet points held together by distance constraints.
//
// The ends are given afresh each step as world positions; the rope has a total rest length shared evenly
// by its segments. When the ends are at least the rest length apart the rope is pulled straight (points
// evenly spread on the line between the ends, no stored velocity); closer, it sags under gravity.
//
// The length cursor is SetLength: it changes the rest length at once and the constraints take the points
// there over the next steps. Lengths are clamped to kMinLength so a segment never reaches zero.
//
// A step runs in substeps of at most 1/120 s, with the ends moving in a straight line across them, so the
// rope hangs the same at 240 or 10 frames per second. Step is built to stay finite: dt is clamped to
// [0, kMaxStep], a change of frame time rescales the carried velocity by a bounded ratio, point speeds are
// capped, non-finite end positions or frame times are ignored, and a step that would still leave a
// non-finite point lays the rope out afresh.
class RopeSim {
 public:
  static constexpr int kDefaultPointCount = 24;
  static constexpr int kDefaultIterations = 20;
  static constexpr float kMinLength = 0.01f;
  static constexpr float kMaxStep = 0.1f;

  explicit RopeSim(int pointCount = kDefaultPointCount, float restLength = 1.0f);

  float RestLength() const { return restLength; }
  void SetLength(float newLength);

  void SetGravity(const glm::vec3& acceleration) { gravity = acceleration; }
  const glm::vec3& Gravity() const { return gravity; }
  // Fraction of velocity lost per second, as an exponential rate (1/s): velocity *= exp(-damping * dt).
  float Damping() const { return damping; }
  int Iterations() const { return iterations; }

  void Step(float dt, const glm::vec3& startPos, const glm::vec3& endPos);
  // Lays the rope out at rest between the ends: straight if they are far enough apart, otherwise hanging
  // in a V of exactly the rest length. The first Step does this on its own.
  void Reset(const glm::vec3& startPos, const glm::vec3& endPos);

  std::span<const glm::vec3> Points() const { return points; }
  // The last step found the ends at least the rest length apart.
  bool Taut() const { return taut; }

 private:
  float SegmentLength() const;
  void LayOutStraight(const glm::vec3& startPos, const glm::vec3& endPos);
  void Integrate(float dt);
  void SolveConstraints();

  std::vector<glm::vec3> points;
  std::vector<glm::vec3> previous;
  float restLength;
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float damping = 1.0f;
  int iterations = kDefaultIterations;
  float lastDt = 0.0f;
  bool laidOut = false;
  bool taut = false;
};

}  // namespace botyard
