#include "platform/sdl/Ribbon.h"

#include <algorithm>
#include <cmath>

namespace botyard {

namespace {

glm::vec3 InPlane(glm::vec3 v, glm::vec3 normal) { return v - normal * glm::dot(normal, v); }

// Any unit vector across `normal`, for a ribbon that has no direction to go by yet.
glm::vec3 AnyAcross(glm::vec3 normal) {
  const glm::vec3 helper = std::abs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(normal, helper));
}

}  // namespace

void Ribbon::Build(const std::vector<glm::vec3>& points, float width, glm::vec3 normal, bool closed,
                   const FrameView& frame, std::vector<RibbonSection>& out) {
  out.clear();
  const float half = width * 0.5f;
  if (!(half > 0.0f)) return;
  const float merge = width * 1e-4f;
  points_.clear();
  for (const glm::vec3& p : points) {
    if (points_.empty() || glm::distance(points_.back(), p) > merge) points_.push_back(p);
  }
  while (closed && points_.size() > 2 && glm::distance(points_.back(), points_.front()) <= merge) points_.pop_back();
  const size_t count = points_.size();
  if (count < 2) return;
  if (count < 3) closed = false;

  const float normalLength = glm::length(normal);
  const bool flat = normalLength > 1e-6f;
  auto planeAt = [&](glm::vec3 p) {
    if (flat) return normal / normalLength;
    const glm::vec3 toEye = frame.orthographic ? -frame.forward : frame.cameraPosition - p;
    const float length = glm::length(toEye);
    return length > 1e-6f ? toEye / length : -frame.forward;
  };

  glm::vec3 lastSide = frame.right;
  glm::vec3 p, n;  // the point being joined and its plane's normal
  shapes_.clear();
  auto section = [&](glm::vec3 plus, glm::vec3 minus, float plusAcross = 1.0f, float minusAcross = 1.0f) {
    out.push_back({minus, plus, minusAcross, plusAcross});
    shapes_.push_back({p, n});
  };
  for (size_t i = 0; i < count; ++i) {
    p = points_[i];
    n = planeAt(p);
    const bool hasIn = closed || i > 0;
    const bool hasOut = closed || i + 1 < count;
    const glm::vec3 inSegment = hasIn ? p - points_[i == 0 ? count - 1 : i - 1] : glm::vec3(0.0f);
    const glm::vec3 outSegment = hasOut ? points_[i + 1 == count ? 0 : i + 1] - p : glm::vec3(0.0f);
    // Seen along the plane's normal (a rope pointing at the camera) a segment has no side of its own.
    const glm::vec3 a = InPlane(inSegment, n), b = InPlane(outSegment, n);
    const float aLength = glm::length(a), bLength = glm::length(b);
    const bool aUsable = hasIn && aLength > 1e-4f * glm::length(inSegment);
    const bool bUsable = hasOut && bLength > 1e-4f * glm::length(outSegment);
    if (!aUsable || !bUsable) {
      glm::vec3 side;
      if (aUsable || bUsable) {
        side = aUsable ? glm::cross(a, n) / aLength : glm::cross(b, n) / bLength;
      } else {
        side = InPlane(lastSide, n);
        const float length = glm::length(side);
        side = length > 1e-4f ? side / length : AnyAcross(n);
      }
      lastSide = side;
      section(p + side * half, p - side * half);
      continue;
    }

    const glm::vec3 sideIn = glm::cross(a, n) / aLength;
    const glm::vec3 sideOut = glm::cross(b, n) / bLength;
    lastSide = sideOut;
    const float cosTurn = std::clamp(glm::dot(sideIn, sideOut), -1.0f, 1.0f);
    if (cosTurn > 0.99999f) {
      section(p + sideOut * half, p - sideOut * half);
      continue;
    }
    // The bend turns towards the side whose normal the outgoing segment heads along.
    const float inner = glm::dot(b, sideIn) > 0.0f ? 1.0f : -1.0f;
    const glm::vec3 sum = sideIn + sideOut;
    const float sumLength = glm::length(sum);
    glm::vec3 innerPoint = p;  // a segment folding straight back: the inner side meets at the point
    float innerAcross = 0.0f;
    auto join = [&](glm::vec3 outerPoint) {
      if (inner > 0.0f) section(innerPoint, outerPoint, innerAcross, 1.0f);
      else section(outerPoint, innerPoint, 1.0f, innerAcross);
    };
    if (sumLength > 1e-4f) {
      const glm::vec3 bisector = sum / sumLength;
      const float cosHalf = sumLength * 0.5f;
      const float sinHalf = std::sqrt(std::max(0.0f, 1.0f - cosHalf * cosHalf));
      // The inner miter reaches half * tan(turn / 2) along both segments; past half of either it would
      // cross the next point's inner edge.
      const float reach = 0.5f * std::min(aLength, bLength);
      float along = half / cosHalf;
      if (along * sinHalf > reach) along = reach / sinHalf;
      innerPoint = p + bisector * (inner * along);
      innerAcross = std::min(1.0f, along * cosHalf / half);
      if (1.0f / cosHalf <= kMiterLimit) {
        join(p - bisector * (inner * half / cosHalf));
        continue;
      }
    }
    // Round join: the outer edge sweeps from the incoming side to the outgoing one through the way ahead.
    const glm::vec3 from = -inner * sideIn;
    const glm::vec3 ahead = a / aLength;
    const float turn = std::acos(cosTurn);
    const int steps = std::max(1, int(std::ceil(turn / kRoundStep)));
    for (int s = 0; s <= steps; ++s) {
      const float angle = turn * float(s) / float(steps);
      join(p + (from * std::cos(angle) + ahead * std::sin(angle)) * half);
    }
  }
  if (closed) {
    out.push_back(out.front());
    shapes_.push_back(shapes_.front());
  }
  Unfold(out);
  // A merge at either end of a loop moved one copy of its first section: both copies must agree.
  if (closed && !(out.front() == out.back())) {
    out.front() = out.back();
    Unfold(out);
    out.back() = out.front();
  }
}

namespace {

// Seen along the quad's normal, a straight ribbon winds its two triangles one way; a fold winds one of them
// the other way round.
bool Folded(const RibbonSection& a, const RibbonSection& b, glm::vec3 normal, float tolerance) {
  return glm::dot(glm::cross(b.minus - a.minus, b.plus - a.minus), normal) > tolerance ||
         glm::dot(glm::cross(b.plus - a.minus, a.plus - a.minus), normal) > tolerance;
}

}  // namespace

void Ribbon::Unfold(std::vector<RibbonSection>& sections) const {
  // Where a tight bend meets a stretch of another curvature (a straight running into a hairpin), the inner
  // edges of two neighbouring sections can still cross. Both then take the one nearer its own point, which
  // lies inside the bend; that may fold the quad before, so the walk steps back to it.
  if (sections.size() < 2) return;
  const glm::vec3 reference = sections.front().plus - sections.front().minus;
  const float tolerance = 1e-6f * glm::dot(reference, reference);
  size_t budget = sections.size() * 8;
  size_t j = 0;
  while (j + 1 < sections.size() && budget-- > 0) {
    RibbonSection& a = sections[j];
    RibbonSection& b = sections[j + 1];
    const glm::vec3 normal = glm::normalize(shapes_[j].normal + shapes_[j + 1].normal);
    bool steppedBack = false;
    if (Folded(a, b, normal, tolerance)) {
      for (bool minus : {true, false}) {
        glm::vec3& first = minus ? a.minus : a.plus;
        glm::vec3& second = minus ? b.minus : b.plus;
        float& firstAcross = minus ? a.minusAcross : a.plusAcross;
        float& secondAcross = minus ? b.minusAcross : b.plusAcross;
        if (first == second) continue;
        const RibbonSection keptA = a, keptB = b;
        const bool firstIsNearer =
            glm::distance(first, shapes_[j].point) <= glm::distance(second, shapes_[j + 1].point);
        if (firstIsNearer) {
          second = first;
          secondAcross = std::min(secondAcross, firstAcross);
        } else {
          first = second;
          firstAcross = std::min(firstAcross, secondAcross);
        }
        if (!Folded(a, b, normal, tolerance)) {
          steppedBack = !firstIsNearer && j > 0;
          break;
        }
        a = keptA;
        b = keptB;
      }
    }
    j = steppedBack ? j - 1 : j + 1;
  }
}

}  // namespace botyard
