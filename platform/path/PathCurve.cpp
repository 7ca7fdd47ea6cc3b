#include "platform/path/PathCurve.h"

#include "platform/core/Lanes.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

namespace botyard {

namespace {

// Points closer than this are one point: a zero knot interval would divide by zero in the spline.
constexpr float kMergeDistance = 1e-4f;
constexpr float kDegenerateLengthSquared = 1e-12f;
// Sampling density: enough that the polyline's chord error is far below what a robot's position shows.
constexpr float kSamplesPerUnit = 20.0f;
constexpr int kMinSamplesPerSpan = 16;
constexpr int kMaxSamplesPerSpan = 1024;

constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldRight{1.0f, 0.0f, 0.0f};

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Far beyond any play field, yet small enough that squared distances between points and the mirrored
// phantom ends still fit a float: points past it are dropped like non-finite ones.
constexpr float kMaxCoordinate = 1e15f;
bool IsUsable(const glm::vec3& v) {
  return IsFinite(v) && std::abs(v.x) <= kMaxCoordinate && std::abs(v.y) <= kMaxCoordinate &&
         std::abs(v.z) <= kMaxCoordinate;
}

// Normalises v, or returns fallback when v is too short to have a direction.
glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
  const float lengthSquared = glm::dot(v, v);
  if (!(lengthSquared > kDegenerateLengthSquared) || !std::isfinite(lengthSquared)) return fallback;
  return v / std::sqrt(lengthSquared);
}

// One span of a centripetal Catmull-Rom spline, from p1 to p2, evaluated by the Barry-Goldman pyramid.
// Knot intervals are the square roots of the chord lengths (alpha = 1/2).
struct CentripetalSpan {
  glm::vec3 p0, p1, p2, p3;
  float t0, t1, t2, t3;

  CentripetalSpan(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
      : p0(a), p1(b), p2(c), p3(d) {
    t0 = 0.0f;
    t1 = t0 + std::sqrt(glm::length(p1 - p0));
    t2 = t1 + std::sqrt(glm::length(p2 - p1));
    t3 = t2 + std::sqrt(glm::length(p3 - p2));
  }

  // u in [0, 1] across the span.
  glm::vec3 At(float u) const {
    const float t = t1 + (t2 - t1) * u;
    const glm::vec3 a1 = Blend(p0, p1, t0, t1, t);
    const glm::vec3 a2 = Blend(p1, p2, t1, t2, t);
    const glm::vec3 a3 = Blend(p2, p3, t2, t3, t);
    const glm::vec3 b1 = Blend(a1, a2, t0, t2, t);
    const glm::vec3 b2 = Blend(a2, a3, t1, t3, t);
    return Blend(b1, b2, t1, t2, t);
  }

  static glm::vec3 Blend(const glm::vec3& a, const glm::vec3& b, float ta, float tb, float t) {
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
  }
};

// std::fmod(d, l) for finite d and l > 0 (inverse: 1 / l), without its slow general path: a robot's distance
// grows lap after lap, and this runs for every robot in every frame. In a double, n * l and d - n * l are
// exact while n stays below 2^29; the quotient may be one off either way, which the fix-up takes back; and the
// true remainder is a float, so the result is the same bits as std::fmod's.
float WrapDistance(float d, float l, double inverse) {
  if (d >= 0.0f) {
    if (d < l) return d;
    const double q = double(d) * inverse;
    if (q < 536870912.0) {
      const double n = double(static_cast<int64_t>(q));  // floor, as q > 0
      double r = double(d) - n * double(l);
      if (r < 0.0) r += double(l);
      else if (r >= double(l)) r -= double(l);
      return float(r);
    }
  }
  return std::fmod(d, l);
}

// Rotation whose +z is the unit `forward`, +y kept towards world up.
glm::quat RotationFacing(const glm::vec3& forward) {
  const glm::vec3 right = SafeNormalize(glm::cross(kWorldUp, forward), kWorldRight);
  const glm::vec3 up = glm::cross(forward, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, up, forward)));
}

}  // namespace

PathCurve::PathCurve(std::vector<glm::vec3> points, bool isClosed) {
  SetControlPoints(std::move(points), isClosed);
}

void PathCurve::SetControlPoints(std::vector<glm::vec3> points, bool isClosed) {
  controlPoints = std::move(points);
  closed = isClosed;
  Build();
}

void PathCurve::Build() {
  std::vector<glm::vec3> knots;
  knots.reserve(controlPoints.size());
  for (const glm::vec3& p : controlPoints) {
    if (!IsUsable(p)) continue;
    if (!knots.empty() && glm::distance(knots.back(), p) < kMergeDistance) continue;
    knots.push_back(p);
  }
  // A closed path that repeats its first point at the end would otherwise get a zero-length closing span.
  if (closed) {
    while (knots.size() > 1 && glm::distance(knots.back(), knots.front()) < kMergeDistance) knots.pop_back();
  }

  samplePoints.clear();
  sampleTangents.clear();
  sampleDistances.clear();
  bucketFirst.clear();
  bucketsPerUnit = 0.0f;
  length = 0.0f;
  inverseLength = 0.0;

  if (knots.size() < 2) {
    samplePoints.push_back(knots.empty() ? glm::vec3(0.0f) : knots.front());
    sampleTangents.push_back(kForward);
    sampleDistances.push_back(0.0f);
    return;
  }

  const std::size_t n = knots.size();
  const std::size_t spanCount = closed ? n : n - 1;
  // Open ends get mirrored phantom neighbours, so the curve leaves its first point heading at the second.
  auto knotAt = [&](std::ptrdiff_t i) -> glm::vec3 {
    const auto count = static_cast<std::ptrdiff_t>(n);
    if (closed) return knots[static_cast<std::size_t>(((i % count) + count) % count)];
    if (i < 0) return 2.0f * knots[0] - knots[1];
    if (i >= count) return 2.0f * knots[n - 1] - knots[n - 2];
    return knots[static_cast<std::size_t>(i)];
  };

  samplePoints.push_back(knots.front());
  for (std::size_t s = 0; s < spanCount; ++s) {
    const auto i = static_cast<std::ptrdiff_t>(s);
    const CentripetalSpan span(knotAt(i - 1), knotAt(i), knotAt(i + 1), knotAt(i + 2));
    const float chord = glm::distance(span.p1, span.p2);
    // Clamped before the conversion: a chord between points near the float limit measures infinite.
    const float wanted = std::ceil(chord * kSamplesPerUnit);
    const int steps = wanted < static_cast<float>(kMaxSamplesPerSpan)
                          ? std::max(static_cast<int>(wanted), kMinSamplesPerSpan)
                          : kMaxSamplesPerSpan;
    for (int k = 1; k < steps; ++k) samplePoints.push_back(span.At(static_cast<float>(k) / steps));
    samplePoints.push_back(span.p2);  // exact, so the curve passes through every authored point
  }

  const std::size_t count = samplePoints.size();
  sampleDistances.resize(count);
  double total = 0.0;
  sampleDistances[0] = 0.0f;
  for (std::size_t i = 1; i < count; ++i) {
    total += glm::distance(samplePoints[i - 1], samplePoints[i]);
    sampleDistances[i] = static_cast<float>(total);
  }
  length = static_cast<float>(total);
  inverseLength = length > 0.0f ? 1.0 / double(length) : 0.0;

  // About one sample per bucket. The lookup corrects the bucket's start in both directions, so the rounding
  // of these boundaries never changes an answer, only how far a lookup walks.
  if (length > 0.0f) {
    const std::size_t buckets = count - 1;
    bucketsPerUnit = static_cast<float>(buckets) / length;
    bucketFirst.resize(buckets);
    std::size_t below = 0;
    for (std::size_t k = 0; k < buckets; ++k) {
      const float start = static_cast<float>(k) / bucketsPerUnit;
      while (below < count && sampleDistances[below] <= start) ++below;
      bucketFirst[k] = static_cast<std::uint32_t>(below);
    }
  }

  // Central differences give a tangent that turns smoothly between samples. Where the curve doubles back
  // on itself (a closed two-point path) they cancel, and the span's own direction is used instead.
  sampleTangents.resize(count);
  glm::vec3 previous = SafeNormalize(samplePoints[1] - samplePoints[0], kForward);
  for (std::size_t i = 0; i < count; ++i) {
    glm::vec3 before, after;
    if (closed) {
      // The last sample repeats the first; their neighbours across the seam are samples 1 and count - 2.
      before = samplePoints[i == 0 ? count - 2 : i - 1];
      after = samplePoints[i == count - 1 ? 1 : i + 1];
    } else {
      before = samplePoints[i == 0 ? 0 : i - 1];
      after = samplePoints[i == count - 1 ? count - 1 : i + 1];
    }
    const glm::vec3 local =
        i + 1 < count ? samplePoints[i + 1] - samplePoints[i] : samplePoints[i] - samplePoints[i - 1];
    previous = SafeNormalize(after - before, SafeNormalize(local, previous));
    sampleTangents[i] = previous;
  }
}

inline float PathCurve::ResolveDistance(float distance, EndMode mode) const {
  if (std::isnan(distance) || length <= 0.0f) return 0.0f;
  if (mode == EndMode::Stop) return std::clamp(distance, 0.0f, length);
  if (std::isinf(distance)) return 0.0f;
  float wrapped = WrapDistance(distance, length, inverseLength);
  if (wrapped < 0.0f) wrapped += length;
  // -tiny + length can round up to length itself; that is the start again.
  return wrapped >= length ? 0.0f : wrapped;
}

inline std::size_t PathCurve::FindSpan(float distance, float& blend) const {
  // `above` counts the samples at or before the distance: what upper_bound over the whole table returns.
  const std::size_t count = sampleDistances.size();
  std::size_t above = 0;
  if (bucketFirst.empty()) {
    above = static_cast<std::size_t>(std::upper_bound(sampleDistances.begin(), sampleDistances.end(), distance) -
                                     sampleDistances.begin());
  } else {
    const float at = distance * bucketsPerUnit;
    const std::size_t k = at > 0.0f ? std::min(static_cast<std::size_t>(at), bucketFirst.size() - 1) : 0;
    above = bucketFirst[k];
    while (above > 0 && sampleDistances[above - 1] > distance) --above;
    while (above < count && sampleDistances[above] <= distance) ++above;
  }
  const std::size_t last = count - 2;
  const std::size_t i = std::min(above == 0 ? 0 : above - 1, last);
  const float spanLength = sampleDistances[i + 1] - sampleDistances[i];
  blend = spanLength > 0.0f ? std::clamp((distance - sampleDistances[i]) / spanLength, 0.0f, 1.0f) : 0.0f;
  return i;
}

glm::vec3 PathCurve::PointAtDistance(float distance, EndMode mode) const {
  if (samplePoints.size() < 2) return samplePoints.empty() ? glm::vec3(0.0f) : samplePoints.front();
  float blend = 0.0f;
  const std::size_t i = FindSpan(ResolveDistance(distance, mode), blend);
  return glm::mix(samplePoints[i], samplePoints[i + 1], blend);
}

glm::vec3 PathCurve::DirectionInSpan(std::size_t i, float blend) const {
  return SafeNormalize(glm::mix(sampleTangents[i], sampleTangents[i + 1], blend), sampleTangents[i]);
}

glm::vec3 PathCurve::DirectionAtDistance(float distance, EndMode mode) const {
  if (samplePoints.size() < 2) return kForward;
  float blend = 0.0f;
  const std::size_t i = FindSpan(ResolveDistance(distance, mode), blend);
  return DirectionInSpan(i, blend);
}

glm::vec3 PathCurve::DirectionAtFraction(float fraction, EndMode mode) const {
  return DirectionAtDistance(fraction * length, mode);
}

glm::quat PathCurve::RotationAtDistance(float distance, EndMode mode) const {
  if (samplePoints.size() < 2) return glm::identity<glm::quat>();
  return RotationFacing(DirectionAtDistance(distance, mode));
}

void PathCurve::PoseAtDistance(float distance, EndMode mode, glm::vec3& point, glm::quat& rotation) const {
  if (samplePoints.size() < 2) {
    point = PointAtDistance(distance, mode);
    rotation = glm::identity<glm::quat>();
    return;
  }
  float blend = 0.0f;
  const std::size_t i = FindSpan(ResolveDistance(distance, mode), blend);
  point = glm::mix(samplePoints[i], samplePoints[i + 1], blend);
  rotation = RotationFacing(DirectionInSpan(i, blend));
}

void PathCurve::PosesAtDistances(std::span<const float> distances, EndMode mode, glm::vec3* points,
                                 glm::quat* rotations, float scale) const {
  std::size_t i = 0;
#if BOTYARD_LANES
  // The span lookup stays scalar (it walks the table); what follows it is the same for every robot.
  if (samplePoints.size() >= 2) {
    using namespace lanes;
    const V3 up = V3::Splat(kWorldUp), sideways = V3::Splat(kWorldRight);
    for (; i + 4 <= distances.size(); i += 4) {
      std::size_t span[4], next[4];
      float blend[4];
      for (int k = 0; k < 4; ++k) {
        span[k] = FindSpan(ResolveDistance(distances[i + k] / scale, mode), blend[k]);
        next[k] = span[k] + 1;
      }
      const F4 t = F4::Of(blend[0], blend[1], blend[2], blend[3]);
      Mix(V3::Gather(samplePoints.data(), span), V3::Gather(samplePoints.data(), next), t).Store(points + i);
      const V3 tangent = V3::Gather(sampleTangents.data(), span);
      const V3 forward =
          SafeNormalize(Mix(tangent, V3::Gather(sampleTangents.data(), next), t), tangent, kDegenerateLengthSquared);
      // RotationFacing.
      const V3 right = SafeNormalize(Cross(up, forward), sideways, kDegenerateLengthSquared);
      Normalize(QuatCast(right, Cross(forward, right), forward)).Store(rotations + i);
    }
  }
#endif
  for (; i < distances.size(); ++i) PoseAtDistance(distances[i] / scale, mode, points[i], rotations[i]);
}

std::vector<glm::vec3> PathCurve::Sample(std::size_t count) const {
  std::vector<glm::vec3> points;
  points.reserve(count);
  if (count == 1) points.push_back(PointAtDistance(0.0f, EndMode::Stop));
  if (count < 2) return points;
  for (std::size_t i = 0; i < count; ++i) {
    const float distance = length * static_cast<float>(i) / static_cast<float>(count - 1);
    points.push_back(PointAtDistance(distance, EndMode::Stop));
  }
  return points;
}

}  // namespace botyard
