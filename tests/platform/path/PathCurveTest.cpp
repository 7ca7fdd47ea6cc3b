#include "platform/path/PathCurve.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace botyard {
namespace {

constexpr float kTolerance = 1e-4f;

// A failure is reported at these lines and not at the caller's, so loops that call this add a
// SCOPED_TRACE to name the case at hand.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The square of side 2 on the ground, walked anticlockwise seen from above.
PathCurve SquareLoop() {
  return PathCurve({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true);
}

// With equal sides the centripetal knots are evenly spaced, so each side of the square is the uniform
// Catmull-Rom cubic with end tangents (P2 - P0) / 2. Integrating its speed (Simpson, 200000 panels)
// gives 1.0509492 per unit of side.
constexpr float kSmoothSquareLengthPerSide = 1.0509492f;

TEST(PathCurveTest, StraightPathsMeasureTheirPolylineLength) {
  struct Case {
    std::vector<glm::vec3> points;
    float length;
  };
  // A curve that overshot a point on a straight line would walk part of it twice and measure too
  // long. Short legs beside long ones, such as 1 next to 20, are where that would show.
  const Case cases[] = {
      {{{0, 0, 0}, {0, 0, 10}}, 10.0f},
      {{{0, 0, 0}, {0, 0, 2}, {0, 0, 7}}, 7.0f},              // unevenly spaced points on one line
      {{{1, 2, 3}, {4, 6, 3}}, 5.0f},                         // 3-4-5 diagonal
      {{{-5, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {20, 0, 0}}, 25.0f}, // very uneven spacing
  };
  for (const Case& c : cases) {
    // The tolerance grows with the length, so 25 units may be off by 0.0025.
    EXPECT_NEAR(PathCurve(c.points, false).Length(), c.length, kTolerance * c.length);
  }
}

TEST(PathCurveTest, PointAtDistanceOnAStraightSegment) {
  // The legs are 4 and 6 long, so 7.25 falls 3.25 into the second one, and 4 lands on the joint
  // between them.
  const PathCurve path({{0, 1, 0}, {0, 1, 4}, {0, 1, 10}}, false);
  struct Case {
    float distance;
    glm::vec3 point;
  };
  const Case cases[] = {
      {0.0f, {0, 1, 0}}, {1.5f, {0, 1, 1.5f}}, {4.0f, {0, 1, 4}}, {7.25f, {0, 1, 7.25f}}, {10.0f, {0, 1, 10}},
      {-3.0f, {0, 1, 0}}, {12.0f, {0, 1, 10}},  // Stop clamps to the ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ExpectNear(path.PointAtDistance(c.distance, EndMode::Stop), c.point);
  }
}

TEST(PathCurveTest, SquareLoopIsSmoothAndPassesThroughItsCorners) {
  const PathCurve square = SquareLoop();
  const float length = square.Length();
  // Four sides of 2 at 1.0509492 per unit come to about 8.4076, longer than the square's 8 because
  // the curve bows outwards.
  EXPECT_NEAR(length, 4 * 2 * kSmoothSquareLengthPerSide, 1e-3f);

  // By symmetry every side is a quarter of the loop, so the corners sit at quarter distances.
  const glm::vec3 corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ExpectNear(square.PointAtDistance(k * length / 4, EndMode::Loop), corners[k], 1e-3f);
  }

  // Smooth: at a corner the tangent points from the corner before to the corner after, i.e. diagonally.
  ExpectNear(square.DirectionAtDistance(length / 4, EndMode::Loop), glm::normalize(glm::vec3(1, 0, 1)), 1e-2f);
  // The curve bulges outside the square between corners, never inside.
  const glm::vec3 midFirstSide = square.PointAtDistance(length / 8, EndMode::Loop);
  // An eighth of the loop is the middle of the first side. The cubic there is (-P0 + 9 P1 + 9 P2 -
  // P3) / 16, which gives x = 1 and z = (-2 - 2) / 16 = -0.25, well past the bound.
  EXPECT_NEAR(midFirstSide.x, 1.0f, 1e-3f);
  EXPECT_LT(midFirstSide.z, -0.05f);
}

TEST(PathCurveTest, LoopModeWrapsDistancesAndFractions) {
  const PathCurve square = SquareLoop();
  // An open curve wraps as well: in Loop mode it jumps from its end to its start, so the two ends
  // need not meet.
  const PathCurve open({{0, 0, 0}, {3, 0, 1}, {5, 0, -2}, {9, 1, 0}}, false);
  for (const PathCurve* path : {&square, &open}) {
    const float length = path->Length();
    // For 0, the query at x - length is a whole lap backwards and must answer the start, not the
    // far end.
    for (const float x : {0.0f, 0.7f, 3.3f, length * 0.9f}) {
      SCOPED_TRACE(x);
      const glm::vec3 at = path->PointAtDistance(x, EndMode::Loop);
      ExpectNear(path->PointAtDistance(length + x, EndMode::Loop), at, 1e-3f);
      ExpectNear(path->PointAtDistance(3 * length + x, EndMode::Loop), at, 1e-3f);
      ExpectNear(path->PointAtDistance(x - length, EndMode::Loop), at, 1e-3f);
      ExpectNear(path->DirectionAtDistance(length + x, EndMode::Loop),
                 path->DirectionAtDistance(x, EndMode::Loop), 1e-3f);
    }
    // Walking backwards from the start arrives near the end.
    ExpectNear(path->PointAtDistance(-0.5f, EndMode::Loop), path->PointAtDistance(length - 0.5f, EndMode::Loop),
               1e-3f);
    for (const float t : {0.0f, 0.25f, 0.6f}) {
      SCOPED_TRACE(t);
      const glm::vec3 direction = path->DirectionAtFraction(t, EndMode::Loop);
      // A fraction is a share of the length, not of the number of control points, so t and t *
      // length have to agree.
      ExpectNear(direction, path->DirectionAtDistance(t * length, EndMode::Loop), 1e-5f);
      ExpectNear(path->DirectionAtFraction(t + 1.0f, EndMode::Loop), direction, 1e-3f);
      ExpectNear(path->DirectionAtFraction(t - 2.0f, EndMode::Loop), direction, 1e-3f);
    }
    // In Stop mode fractions clamp to 0 and 1 just as distances clamp to the ends.
    ExpectNear(path->DirectionAtFraction(1.5f, EndMode::Stop), path->DirectionAtFraction(1.0f, EndMode::Stop));
    ExpectNear(path->DirectionAtFraction(-0.5f, EndMode::Stop), path->DirectionAtFraction(0.0f, EndMode::Stop));
  }
}

TEST(PathCurveTest, ClosedLoopHasNoSeam) {
  const PathCurve square = SquareLoop();
  const float length = square.Length();
  const float step = 1e-3f;
  // The two points lie 2 * step apart along the curve, so 3 * step is enough room for an unbroken
  // seam and too little for a gap.
  ExpectNear(square.PointAtDistance(length - step, EndMode::Loop), square.PointAtDistance(step, EndMode::Loop),
             3 * step);
  ExpectNear(square.DirectionAtDistance(length - step, EndMode::Loop),
             square.DirectionAtDistance(step, EndMode::Loop), 1e-2f);
}

TEST(PathCurveTest, DirectionIsUnitAndFollowsTheCurve) {
  const PathCurve path({{0, 0, 0}, {3, 0, 1}, {5, 2, -2}, {9, 1, 0}, {9, 1, 6}}, false);
  const float length = path.Length();
  const float step = 1e-2f;
  // The range stays one step clear of both ends, since Stop would clamp d - step or d + step there
  // and shorten the chord to one side.
  for (float d = step; d < length - step; d += 0.37f) {
    SCOPED_TRACE(d);
    const glm::vec3 direction = path.DirectionAtDistance(d, EndMode::Stop);
    EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
    const glm::vec3 chord =
        path.PointAtDistance(d + step, EndMode::Stop) - path.PointAtDistance(d - step, EndMode::Stop);
    // The chord across 0.02 of the curve stands in for the true tangent; a dot product above 0.999
    // means they are within about 2.6 degrees.
    EXPECT_GT(glm::dot(direction, glm::normalize(chord)), 0.999f);
  }
  // Every authored point lies on the curve.
  for (const glm::vec3& control : path.ControlPoints()) {
    float nearest = std::numeric_limits<float>::max();
    for (const glm::vec3& sample : path.SampledPoints()) {
      nearest = std::min(nearest, glm::distance(sample, control));
    }
    // The bound is far below the distance between ordinary samples, so each control point must
    // itself be among the samples and not fall between two of them.
    EXPECT_LT(nearest, 1e-5f);
  }
}

TEST(PathCurveTest, RotationFacesAlongTheSegmentWithUpKeptUp) {
  struct Case {
    glm::vec3 to;
    glm::vec3 forward;
    glm::vec3 up;
  };
  // Up is as close to +y as the direction allows. On a 45 degree climb it leans back to (0, 1,
  // -1), normalised. For a vertical path +y is no help, so the rotation is a pure pitch from +z,
  // which carries +y to -z going up and to +z going down.
  const Case cases[] = {
      {{0, 0, 5}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, -5}, {0, 0, -1}, {0, 1, 0}},
      {{5, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{-5, 0, 0}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 5, 5}, glm::normalize(glm::vec3(0, 1, 1)), glm::normalize(glm::vec3(0, 1, -1))},  // climbing
      {{0, 5, 0}, {0, 1, 0}, {0, 0, -1}},   // straight up: pitched up from facing +z
      {{0, -5, 0}, {0, -1, 0}, {0, 0, 1}},  // straight down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to.x << " " << c.to.y << " " << c.to.z);
    const PathCurve path({{0, 0, 0}, c.to}, false);
    const glm::quat rotation = path.RotationAtDistance(path.Length() / 2, EndMode::Stop);
    EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-5f);
    ExpectNear(rotation * glm::vec3(0, 0, 1), c.forward);
    ExpectNear(rotation * glm::vec3(0, 1, 0), c.up);
  }
  // Straight ahead along +z is no rotation at all.
  const PathCurve ahead({{0, 0, 0}, {0, 0, 5}}, false);
  const glm::quat identity = ahead.RotationAtDistance(1.0f, EndMode::Stop);
  // The absolute value accepts both quaternions that stand for no rotation, w = 1 and w = -1.
  EXPECT_NEAR(std::abs(identity.w), 1.0f, 1e-5f);
}

TEST(PathCurveTest, DegeneratePathsNeverAnswerNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    bool closed;
    float length;
  };
  // Repeated points must add no length and no zero-length leg to divide by. Where the first point
  // is repeated last, the closed path is still 4 out and 4 back, so 8; dropping the NaN point
  // leaves one leg of 3.
  const Case cases[] = {
      {"empty", {}, false, 0.0f},
      {"empty closed", {}, true, 0.0f},
      {"one point", {{1, 2, 3}}, false, 0.0f},
      {"one point closed", {{1, 2, 3}}, true, 0.0f},
      {"the same point three times", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, true, 0.0f},
      {"repeats inside a straight path", {{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {5, 0, 0}, {8, 0, 0}}, false, 8.0f},
      {"closed with its first point repeated last", {{0, 0, 0}, {4, 0, 0}, {0, 0, 0}}, true, 8.0f},
      {"closed there and back", {{0, 0, 0}, {4, 0, 0}}, true, 8.0f},
      {"a NaN point is dropped", {{0, 0, 0}, {nan, 0, 0}, {0, 0, 3}}, false, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathCurve path(c.points, c.closed);
    EXPECT_NEAR(path.Length(), c.length, 1e-3f);
    // The distances run over the inside, the exact end, past it, before the start, and values with
    // no place on a curve. Each case meets all of them in both modes.
    for (const float d : {0.0f, 0.5f, 2.0f, 4.0f, 7.9f, 8.0f, 100.0f, -3.0f, nan, inf, -inf}) {
      for (const EndMode mode : {EndMode::Loop, EndMode::Stop}) {
        EXPECT_TRUE(IsFinite(path.PointAtDistance(d, mode)));
        const glm::vec3 direction = path.DirectionAtDistance(d, mode);
        EXPECT_TRUE(IsFinite(direction));
        // Unit length is asked for even when the path has no length, so a normalised zero vector
        // will not do: a fixed direction must step in.
        EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
        // Here d is read as a fraction, so 7.9 means nearly eight laps.
        EXPECT_TRUE(IsFinite(path.DirectionAtFraction(d, mode)));
        const glm::quat rotation = path.RotationAtDistance(d, mode);
        EXPECT_TRUE(std::isfinite(rotation.w) && IsFinite(glm::vec3(rotation.x, rotation.y, rotation.z)));
      }
    }
  }

  // A path that stands still answers its point, facing +z, unrotated.
  const PathCurve single({{1, 2, 3}}, false);
  ExpectNear(single.PointAtDistance(5.0f, EndMode::Loop), {1, 2, 3});
  ExpectNear(single.DirectionAtFraction(0.5f, EndMode::Loop), {0, 0, 1});
  const glm::quat rotation = single.RotationAtDistance(1.0f, EndMode::Loop);
  EXPECT_EQ(rotation, glm::identity<glm::quat>());
  // A curve built from nothing has no point to stand on and answers the origin.
  ExpectNear(PathCurve().PointAtDistance(1.0f, EndMode::Stop), {0, 0, 0});
}

// Points far out: a chord of 2e14 needs more samples than an int holds (the count is capped before it is
// converted, which the sanitizer build checks), and points near the float limit are dropped like NaN ones,
// since distances between them overflow.
TEST(PathCurveTest, FarPointsStayFinite) {
  const PathCurve wide({{-1e14f, 0, 0}, {1e14f, 0, 0}}, false);
  EXPECT_FLOAT_EQ(wide.Length(), 2e14f);
  EXPECT_EQ(wide.PointAtDistance(0.0f, EndMode::Stop), glm::vec3(-1e14f, 0, 0));
  for (const bool closed : {false, true}) {
    // Each coordinate here fits in a float, but squaring it for a distance does not. With the two
    // far points dropped, what remains runs from the origin to z = 5: 5 long when open, 10 when
    // closed.
    const PathCurve path({{0, 0, 0}, {3e38f, 0, 0}, {0, 0, 5}, {-3e38f, 3e38f, 0}}, closed);
    EXPECT_NEAR(path.Length(), closed ? 10.0f : 5.0f, 1e-3f) << closed;
    for (const float d : {0.0f, 2.5f, 7.0f}) {
      EXPECT_TRUE(IsFinite(path.PointAtDistance(d, EndMode::Loop))) << closed << " " << d;
      EXPECT_TRUE(IsFinite(path.DirectionAtDistance(d, EndMode::Loop))) << closed << " " << d;
    }
  }
}

TEST(PathCurveTest, NonFiniteQueryDistances) {
  const PathCurve path({{0, 0, 0}, {0, 0, 10}}, false);
  const float inf = std::numeric_limits<float>::infinity();
  ExpectNear(path.PointAtDistance(std::numeric_limits<float>::quiet_NaN(), EndMode::Stop), {0, 0, 0});
  ExpectNear(path.PointAtDistance(inf, EndMode::Stop), {0, 0, 10});
  ExpectNear(path.PointAtDistance(-inf, EndMode::Stop), {0, 0, 0});
  // The remainder of infinity is NaN, so Loop has no position to wrap to and falls back to the
  // start, as a NaN distance does.
  ExpectNear(path.PointAtDistance(inf, EndMode::Loop), {0, 0, 0});
}

TEST(PathCurveTest, SampleSpreadsPointsEvenlyFromStartToEnd) {
  const PathCurve line({{0, 0, 0}, {0, 0, 9}}, false);
  EXPECT_TRUE(line.Sample(0).empty());
  // A single sample is the start. Spacing is length / (count - 1), which would divide by zero for
  // a count of 1.
  const std::vector<glm::vec3> one = line.Sample(1);
  ASSERT_EQ(one.size(), 1u);
  ExpectNear(one[0], {0, 0, 0});
  const std::vector<glm::vec3> four = line.Sample(4);
  ASSERT_EQ(four.size(), 4u);
  // Both ends are included, so four samples on a length of 9 leave three gaps of 3.
  for (int i = 0; i < 4; ++i) ExpectNear(four[i], {0, 0, 3.0f * i});

  const PathCurve square = SquareLoop();
  const std::vector<glm::vec3> loop = square.Sample(9);
  ASSERT_EQ(loop.size(), 9u);
  // Nine samples make eight gaps, so the last one comes back round to the first, and index 2 is a
  // quarter of the way, at the second corner.
  ExpectNear(loop.front(), loop.back());
  ExpectNear(loop[2], {2, 0, 0}, 1e-3f);
}

TEST(PathCurveTest, SetControlPointsRebuildsTheCurve) {
  PathCurve path({{0, 0, 0}, {0, 0, 10}}, false);
  // Both the points and the open or closed state are replaced. The path now goes 3 out and 3 back,
  // so the length is 6 and a distance of 4.5 is halfway along the return, at z = 1.5.
  path.SetControlPoints({{0, 0, 0}, {0, 0, 3}}, true);
  EXPECT_TRUE(path.Closed());
  EXPECT_NEAR(path.Length(), 6.0f, kTolerance);
  ExpectNear(path.PointAtDistance(4.5f, EndMode::Loop), {0, 0, 1.5f}, 1e-3f);
}

}  // namespace
}  // namespace botyard

namespace botyard {
namespace {

// Bytes are compared, not values, so a last-digit rounding difference fails. Both types are plain
// floats with no padding between them to upset this.
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The span lookup by buckets must answer exactly as a binary search of the cumulative lengths would: this
// reference rebuilds those lengths from the sampled points the way the curve accumulates them.
glm::vec3 ReferencePoint(const PathCurve& curve, float resolved) {
  // The curve needs at least two samples, or size() - 2 further down would wrap round to a huge
  // index. The distance must already lie within the curve.
  const std::vector<glm::vec3>& points = curve.SampledPoints();
  std::vector<float> distances(points.size());
  double total = 0.0;
  for (size_t i = 1; i < points.size(); ++i) {
    // The sum is kept in double and rounded once per entry. Adding up in float would round at each
    // step and drift away from the lengths the curve holds.
    total += glm::distance(points[i - 1], points[i]);
    distances[i] = static_cast<float>(total);
  }
  // upper_bound finds the first length beyond the distance, and one back is the span's start. With
  // lengths 0, 1, 3, a distance of 1 gives index 1 and blend 0; a distance of 3 would give index
  // 2, which min pulls back to the last span with blend 1.
  const auto above = size_t(std::upper_bound(distances.begin(), distances.end(), resolved) - distances.begin());
  const size_t i = std::min(above == 0 ? 0 : above - 1, distances.size() - 2);
  const float span = distances[i + 1] - distances[i];
  // A span with no length would divide by zero, so it answers its first point.
  const float blend = span > 0.0f ? std::clamp((resolved - distances[i]) / span, 0.0f, 1.0f) : 0.0f;
  return glm::mix(points[i], points[i + 1], blend);
}

TEST(PathCurveLookupTest, EveryDistanceFindsTheSpanABinarySearchFinds) {
  // Uneven spacing (short and long spans side by side) and a long straight, so buckets hold 0 to many samples.
  const PathCurve curves[] = {
      PathCurve({{0, 0, 0}, {0.05f, 0, 0}, {0.1f, 0, 0.02f}, {30, 0, 0}, {30, 0, 40}}, false),
      PathCurve({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true),
  };
  for (const PathCurve& curve : curves) {
    const std::vector<glm::vec3>& points = curve.SampledPoints();
    // Exactly on each sample, just either side of it, and a fine sweep.
    std::vector<float> distances;
    double total = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
      if (i > 0) total += glm::distance(points[i - 1], points[i]);
      const float at = static_cast<float>(total);
      // The nearest floats on either side of a sample tell a < from a <= in the lookup: one step
      // below belongs to the span before, while the sample itself starts the next.
      distances.insert(distances.end(), {at, std::nextafter(at, -1.0f), std::nextafter(at, 1e9f)});
    }
    for (int i = 0; i <= 10000; ++i) distances.push_back(curve.Length() * float(i) / 10000.0f);
    for (float d : distances) {
      // The neighbour just below 0 and the one just above the end leave the curve, where Stop
      // would clamp and the reference does not apply.
      if (d < 0.0f || d > curve.Length()) continue;
      ASSERT_TRUE(SameBits(curve.PointAtDistance(d, EndMode::Stop), ReferencePoint(curve, d))) << "at " << d;
    }
  }
}

TEST(PathCurveLookupTest, DistancesManyLapsOnAnswerBitForBitLikeTheirRemainder) {
  const PathCurve curve = SquareLoop();
  const float length = curve.Length();
  // At 1e12 the loop of about 8.4 has been walked over a hundred billion times, more than a 32-bit
  // lap counter holds, and neighbouring floats are thousands of units apart. Exactly one length
  // must answer like 0.
  for (float d : {length, 2.0f * length, 3.0f * length + 0.25f, 1234.5678f, 98765.4f, 3.0e7f, 1.0e12f}) {
    SCOPED_TRACE(d);
    // fmod is exact, with no rounding of its own, which is why equality to the bit can be asked
    // for even that far out.
    const float remainder = std::fmod(d, length);
    EXPECT_TRUE(SameBits(curve.PointAtDistance(d, EndMode::Loop), curve.PointAtDistance(remainder, EndMode::Loop)));
    EXPECT_TRUE(
        SameBits(curve.RotationAtDistance(d, EndMode::Loop), curve.RotationAtDistance(remainder, EndMode::Loop)));
  }
}

TEST(PathCurveLookupTest, PoseAtDistanceIsPointAndRotationAtDistance) {
  // The single point and the default curve have no span to look up, so the combined query must
  // share their fallbacks as well.
  const PathCurve curves[] = {SquareLoop(), PathCurve({{0, 0, 0}, {0, 5, 0.5f}, {3, 5, 2}}, false),
                              PathCurve({{1, 2, 3}}, false), PathCurve()};
  for (const PathCurve& curve : curves) {
    // On the square, 8.4 is just short of the full lap, while 25 and the negative distances have
    // to wrap or clamp.
    for (float d : {-7.5f, -0.1f, 0.0f, 0.3f, 1.7f, 4.2f, 8.4f, 25.0f}) {
      for (EndMode mode : {EndMode::Loop, EndMode::Stop}) {
        glm::vec3 point;
        glm::quat rotation;
        curve.PoseAtDistance(d, mode, point, rotation);
        // Fetching both at once is a shortcut for two queries and may not change either answer, so
        // the bits are compared.
        EXPECT_TRUE(SameBits(point, curve.PointAtDistance(d, mode))) << d;
        EXPECT_TRUE(SameBits(rotation, curve.RotationAtDistance(d, mode))) << d;
      }
    }
  }
}

// The batched query works four robots at a time in SIMD lanes where the machine has them: every pose must
// still be the single query's bits. Roads along the axes and straight up or down (where the sideways axis
// falls back and the rotation's largest component ties), and random roads in every direction, walked at
// random distances (laps on, backwards, NaN, infinite), stretched or not.
TEST(PathCurveLookupTest, ManyPosesAtOnceAreEachTheSingleQuery) {
  std::mt19937 random(24);
  std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
  std::vector<PathCurve> curves = {
      PathCurve({{0, 0, 0}, {8, 0, 0}}, false),   PathCurve({{0, 0, 0}, {-8, 0, 0}}, false),
      PathCurve({{0, 0, 0}, {0, 0, 8}}, false),   PathCurve({{0, 0, 0}, {0, 0, -8}}, false),
      PathCurve({{0, 0, 0}, {0, 8, 0}}, false),   PathCurve({{0, 0, 0}, {0, -8, 0}}, false),
      PathCurve({{0, 0, 0}, {5, 0, 5}}, false),   SquareLoop(),
      PathCurve({{0, 0, 0}, {0, 5, 0}, {0, 5, 5}, {0, 0, 5}}, true),
  };
  for (int c = 0; c < 12; ++c) {
    std::vector<glm::vec3> points;
    for (int p = 0; p < 3 + c % 5; ++p) points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    curves.emplace_back(points, c % 2 == 0);
  }
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (const PathCurve& curve : curves) {
    std::uniform_real_distribution<float> along(-2.0f * curve.Length(), 5.0f * curve.Length());
    std::vector<float> distances = {0.0f, nan, inf, -inf, curve.Length(), 1e9f, -3.5f};
    for (int i = 0; i < 2000; ++i) distances.push_back(along(random));
    for (float scale : {1.0f, 1.7f}) {
      for (EndMode mode : {EndMode::Loop, EndMode::Stop}) {
        std::vector<glm::vec3> points(distances.size());
        std::vector<glm::quat> rotations(distances.size());
        curve.PosesAtDistances(distances, mode, points.data(), rotations.data(), scale);
        for (size_t i = 0; i < distances.size(); ++i) {
          glm::vec3 point;
          glm::quat rotation;
          curve.PoseAtDistance(distances[i] / scale, mode, point, rotation);
          ASSERT_TRUE(SameBits(points[i], point)) << "at " << distances[i] << " scale " << scale;
          ASSERT_TRUE(SameBits(rotations[i], rotation)) << "at " << distances[i] << " scale " << scale;
        }
      }
    }
  }
}

}  // namespace
}  // namespace botyard
