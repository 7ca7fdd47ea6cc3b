#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace botyard {

// What a query does with a distance (or fraction) outside the path.
enum class EndMode {
  Loop,  // wraps: length + x answers like x, and -x like length - x
  Stop,  // clamps to the start or the end
};

// A smooth path through authored control points, walked by arc length.
//
// The curve is a centripetal Catmull-Rom spline through the points (centripetal because it never forms cusps
// or loops between two close points, which uniform Catmull-Rom does). It is sampled once, on construction,
// into a fine polyline with a cumulative length table. A query finds its span through a table of evenly
// spaced buckets over that length (a few samples each), so it costs O(1) and never allocates; the answer is
// the one a binary search of the whole table gives.
//
// Orientation convention: a rotation maps local +z onto the direction of travel and keeps local +y as close
// to world up (0, 1, 0) as the tangent allows, with local +x = up x forward. Where the path runs straight
// up or down, local +x stays world +x, as if the rotation had pitched up or down from facing +z.
//
// Degenerate paths are answered without NaN: consecutive repeated points are merged; a path with no points
// stands at the origin, a path with one point stands at it; both have length 0, direction +z and the
// identity rotation. Non-finite control points are dropped; a NaN query distance reads as 0, an infinite
// one as 0 when looping and as the nearer end when stopping.
class PathCurve {
 public:
  PathCurve() = default;
  PathCurve(std::vector<glm::vec3> controlPoints, bool closed);

  // Rebuilds the curve; closed joins the last point back to the first.
  void SetControlPoints(std::vector<glm::vec3> controlPoints, bool closed);

  const std::vector<glm::vec3>& ControlPoints() const { return controlPoints; }
  bool Closed() const { return closed; }

  float Length() const { return length; }

  glm::vec3 PointAtDistance(float distance, EndMode mode) const;
  // Unit tangent at distance.
  glm::vec3 DirectionAtDistance(float distance, EndMode mode) const;
  // Unit tangent at fraction × Length(); fractions wrap or clamp like distances.
  glm::vec3 DirectionAtFraction(float fraction, EndMode mode) const;
  glm::quat RotationAtDistance(float distance, EndMode mode) const;
  // PointAtDistance and RotationAtDistance at once, bit for bit the same, for the price of one lookup.
  void PoseAtDistance(float distance, EndMode mode, glm::vec3& point, glm::quat& rotation) const;
  // PoseAtDistance(distance / scale) for each distance, bit for bit the same, four at a time where the
  // machine has SIMD lanes; points and rotations hold distances.size().
  void PosesAtDistances(std::span<const float> distances, EndMode mode, glm::vec3* points, glm::quat* rotations,
                        float scale = 1.0f) const;

  // count points evenly spaced by arc length from the start to the end inclusive (a closed path's last
  // point is its first again, so a line strip through them closes the loop).
  std::vector<glm::vec3> Sample(std::size_t count) const;

  // The polyline the queries run on; for drawing and debugging.
  const std::vector<glm::vec3>& SampledPoints() const { return samplePoints; }

 private:
  void Build();
  float ResolveDistance(float distance, EndMode mode) const;
  // Index i of the span [i, i + 1] holding the (resolved) distance, and the blend within it.
  std::size_t FindSpan(float distance, float& blend) const;
  glm::vec3 DirectionInSpan(std::size_t i, float blend) const;

  std::vector<glm::vec3> controlPoints;
  bool closed = false;

  std::vector<glm::vec3> samplePoints;
  std::vector<glm::vec3> sampleTangents;
  std::vector<float> sampleDistances;  // cumulative, sampleDistances[0] == 0
  float length = 0.0f;
  double inverseLength = 0.0;
  // bucketFirst[k]: how many samples lie at or before the start of bucket k (k * length / bucket count).
  std::vector<std::uint32_t> bucketFirst;
  float bucketsPerUnit = 0.0f;
};

}  // namespace botyard
