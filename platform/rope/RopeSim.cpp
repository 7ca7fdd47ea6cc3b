#include "platform/rope/RopeSim.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace botyard {

namespace {

// A frame-time change larger than this is not passed on in full to the carried velocity: a hitch after
// fast frames would otherwise fling the rope with a displacement from the constraint solver's corrections.
constexpr float kMaxStepRatio = 4.0f;
// Far above anything the hook does; only there to keep a wild end jump from feeding back on itself.
constexpr float kMaxPointSpeed = 200.0f;
// Long frames are simulated as several short ones: the solver's stretch under gravity grows with the
// square of the step, so without this the rope would hang visibly lower at low frame rates.
constexpr float kMaxSubstep = 1.0f / 120.0f;
constexpr float kEpsilon = 1e-6f;

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Some unit vector perpendicular to axis (which must be unit length).
glm::vec3 AnyPerpendicular(const glm::vec3& axis) {
  const glm::vec3 helper = std::abs(axis.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::normalize(glm::cross(axis, helper));
}

}  // namespace

RopeSim::RopeSim(int pointCount, float length)
    : points(static_cast<std::size_t>(std::max(pointCount, 2)), glm::vec3(0.0f)),
      previous(points.size(), glm::vec3(0.0f)),
      restLength(kMinLength) {
  SetLength(length);
}

void RopeSim::SetLength(float newLength) {
  if (std::isnan(newLength)) return;
  restLength = std::max(newLength, kMinLength);
}

float RopeSim::SegmentLength() const { return restLength / static_cast<float>(points.size() - 1); }

void RopeSim::LayOutStraight(const glm::vec3& startPos, const glm::vec3& endPos) {
  const float last = static_cast<float>(points.size() - 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = glm::mix(startPos, endPos, static_cast<float>(i) / last);
    previous[i] = points[i];
  }
}

void RopeSim::Reset(const glm::vec3& startPos, const glm::vec3& endPos) {
  laidOut = true;
  lastDt = 0.0f;
  const glm::vec3 span = endPos - startPos;
  const float distance = glm::length(span);
  taut = distance >= restLength;
  if (taut) {
    LayOutStraight(startPos, endPos);
    return;
  }

  // Hang in a V: two straight halves meeting below the middle, which has exactly the rest length and
  // leaves the solver only the V-to-curve settling, never a stretched or bunched-up start.
  const glm::vec3 along = distance > kEpsilon ? span / distance : glm::vec3(0.0f, -1.0f, 0.0f);
  glm::vec3 down = gravity - along * glm::dot(gravity, along);
  const float downLength = glm::length(down);
  down = downLength > kEpsilon ? down / downLength : AnyPerpendicular(along);
  const float half = 0.5f * restLength;
  const float halfSpan = 0.5f * distance;
  const float sag = std::sqrt(std::max(half * half - halfSpan * halfSpan, 0.0f));
  const glm::vec3 lowest = startPos + 0.5f * span + down * sag;

  const float segment = SegmentLength();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float s = std::min(segment * static_cast<float>(i), restLength);
    points[i] = s <= half ? glm::mix(startPos, lowest, half > 0.0f ? s / half : 0.0f)
                          : glm::mix(lowest, endPos, (s - half) / half);
    previous[i] = points[i];
  }
  points.front() = startPos;
  points.back() = endPos;
}

void RopeSim::Integrate(float dt) {
  const float ratio = lastDt > 0.0f ? std::min(dt / lastDt, kMaxStepRatio) : 1.0f;
  const float keep = std::exp(-damping * dt) * ratio;
  const glm::vec3 pull = gravity * (dt * dt);
  const float maxMove = kMaxPointSpeed * dt;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    glm::vec3 move = (points[i] - previous[i]) * keep + pull;
    const float moveLength = glm::length(move);
    if (moveLength > maxMove) move *= maxMove / moveLength;
    previous[i] = points[i];
    points[i] += move;
  }
}

void RopeSim::SolveConstraints() {
  const float segment = SegmentLength();
  const std::size_t last = points.size() - 1;
  for (int pass = 0; pass < iterations; ++pass) {
    // Even segments, then odd ones: segments within one half share no point, so their corrections do not
    // wait on each other, and alternating which half goes first keeps the error from drifting to one end.
    for (std::size_t half = 0; half < 2; ++half) {
      const std::size_t parity = (half + static_cast<std::size_t>(pass)) % 2;
      for (std::size_t a = parity; a < last; a += 2) {
        const std::size_t b = a + 1;
        const glm::vec3 delta = points[b] - points[a];
        const float distance = glm::length(delta);
        if (distance < kEpsilon) continue;
        const glm::vec3 correction = delta * ((distance - segment) / distance);
        // The ends are pinned: the free point of a segment at an end takes the whole correction.
        const bool aPinned = a == 0;
        const bool bPinned = b == last;
        if (aPinned && bPinned) continue;
        if (aPinned) {
          points[b] -= correction;
        } else if (bPinned) {
          points[a] += correction;
        } else {
          points[a] += 0.5f * correction;
          points[b] -= 0.5f * correction;
        }
      }
    }
  }
}

void RopeSim::Step(float dt, const glm::vec3& startPos, const glm::vec3& endPos) {
  if (!IsFinite(startPos) || !IsFinite(endPos)) return;
  if (!laidOut) Reset(startPos, endPos);
  dt = std::isfinite(dt) ? std::clamp(dt, 0.0f, kMaxStep) : 0.0f;

  taut = glm::distance(startPos, endPos) >= restLength;
  if (taut) {
    LayOutStraight(startPos, endPos);
    lastDt = dt;
    return;
  }

  const int substeps = dt > 0.0f ? static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-4f)) : 1;
  const float substep = dt / static_cast<float>(substeps);
  // The ends move in a straight line across the frame, so the points between are not yanked in one go.
  const glm::vec3 fromStart = points.front();
  const glm::vec3 fromEnd = points.back();
  for (int k = 1; k <= substeps; ++k) {
    if (substep > 0.0f) Integrate(substep);
    const float along = static_cast<float>(k) / static_cast<float>(substeps);
    points.front() = glm::mix(fromStart, startPos, along);
    points.back() = glm::mix(fromEnd, endPos, along);
    SolveConstraints();
    if (substep > 0.0f) lastDt = substep;
  }
  points.front() = startPos;
  points.back() = endPos;

  for (const glm::vec3& p : points) {
    if (!IsFinite(p)) {
      Reset(startPos, endPos);
      return;
    }
  }
}

}  // namespace botyard
