/*
 * Checks the Path component, which puts a curve of local points into the world through its
 * object's transform. Queries take world distances: these are divided by the object's overall
 * scale, looked up on the curve, and the result is carried back through the local-to-world matrix.
 * The early tests compare against hand-worked positions within a tolerance. The later ones compare
 * bit for bit, against an uncached calculation or against the single query, so that neither
 * caching nor batching may alter an answer. Points and transforms are written directly between
 * queries, and the next query has to notice.
 */
#include "platform/path/Path.h"

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {
namespace {

using PathComponentTest = RenderTest;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

// The authored track: (0,0,0) → (0,0,8) local, on an object at (10, 0, 0).
TEST_F(PathComponentTest, AnAuthoredPathAnswersInWorldSpaceAndWrapsInLoopMode) {
  SceneObject* o = CloneTemplate("Track");
  // Fatal on purpose, as the lines below dereference the object.
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(Errors().empty());
  Path* path = o->GetComponent<Path>();
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(path->closed);
  EXPECT_EQ(path->drawWidth, 0.2f);
  EXPECT_EQ(path->drawColor, glm::vec4(1));
  EXPECT_NEAR(path->Length(), 8.0f, 1e-3f);

  struct Case {
    float distance;
    EndMode mode;
    float z;
  };
  // The track is 8 long: looping takes 11 to 11 - 8 = 3, 19 to 19 - 16 = 3 and -5 to -5 + 8 = 3,
  // while exactly 8 is already the start of the next lap. Stop clamps to 0 or 8 instead.
  const Case cases[] = {
      {3, EndMode::Loop, 3},  {11, EndMode::Loop, 3}, {19, EndMode::Loop, 3}, {-5, EndMode::Loop, 3},
      {8, EndMode::Loop, 0},  {11, EndMode::Stop, 8}, {-5, EndMode::Stop, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    ExpectNear(path->PointAtDistance(c.distance, c.mode), {10, 0, c.z});
  }
  // Loop is the default end mode.
  ExpectNear(path->PointAtDistance(11), {10, 0, 3});
  // A straight track has one direction throughout, so this only shows that a fraction past 1 still
  // gives a usable answer; wrapping needs the bent path further down.
  ExpectNear(path->DirectionAtFraction(1.5f), {0, 0, 1});
}

TEST_F(PathComponentTest, QueriesFollowTheObjectsPoseAndScale) {
  SceneObject* holder = Engine::CreateObject("Spawner");
  SceneObject* o = Engine::CreateObject("Track", holder);
  auto* path = o->AddComponent<Path>();
  path->points = {{0, 0, 0}, {0, 0, 8}};
  holder->transform.SetPosition({10, 0, 0});
  o->transform.localRotation = Transform::FromEuler({0, 90, 0});  // local +z runs along world +x
  o->transform.localScale = glm::vec3(2.0f);

  // The 8 local units count double under the scale of 2.
  EXPECT_NEAR(path->Length(), 16.0f, 1e-3f);
  // World distance 4 is 2 local units along +z; scaled by 2 and turned onto +x that is 4, added to
  // the holder's 10.
  ExpectNear(path->PointAtDistance(4), {14, 0, 0});
  ExpectNear(path->PointAtDistance(20), {14, 0, 0});
  ExpectNear(path->DirectionAtFraction(0.5f), {1, 0, 0});
  const glm::quat r = path->RotationAtDistance(4);
  ExpectNear(r * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(r * glm::vec3(0, 1, 0), {0, 1, 0});

  // Only the parent moves here, so a pose remembered from the track's own transform alone would be
  // stale.
  holder->transform.SetPosition({0, 5, 0});
  ExpectNear(path->PointAtDistance(4), {4, 5, 0});
}

TEST_F(PathComponentTest, DirectionAtFractionWrapsOnABentPath) {
  auto* path = Engine::CreateObject("Square")->AddComponent<Path>();
  path->points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  path->closed = true;
  // One fraction on each side of the square, away from the corners, so clamping instead of
  // wrapping would show up as a wrong direction.
  for (float t : {0.1f, 0.3f, 0.6f, 0.85f}) {
    SCOPED_TRACE(t);
    const glm::vec3 d = path->DirectionAtFraction(t);
    EXPECT_NEAR(glm::length(d), 1.0f, 1e-4f);
    ExpectNear(path->DirectionAtFraction(t + 1.0f), d);
    ExpectNear(path->DirectionAtFraction(t - 1.0f), d);
    ExpectNear(path->DirectionAtFraction(t + 3.0f), d);
  }
  // Three eighths of the way round is the middle of the second side, which runs along +z.
  EXPECT_GT(path->DirectionAtFraction(0.375f).z, 0.9f);
}

TEST_F(PathComponentTest, EditedPointsTakeEffectWithoutAnExplicitRebuild) {
  auto* path = Engine::CreateObject("Track")->AddComponent<Path>();  // built while still empty
  EXPECT_EQ(path->Length(), 0.0f);
  ExpectNear(path->PointAtDistance(3), {0, 0, 0});
  path->points = {{0, 0, 0}, {0, 0, 6}};
  EXPECT_NEAR(path->Length(), 6.0f, 1e-3f);
  ExpectNear(path->PointAtDistance(2), {0, 0, 2});
  path->points.push_back({6, 0, 6});
  path->closed = true;
  // The closing leg from (6, 0, 6) to the origin is about 8.49, so even straight sides would total
  // about 20.49, above the bound of 20.
  EXPECT_GT(path->Length(), 6.0f + 6.0f + 8.0f);  // the closing leg and the rounded corners
  path->Rebuild();
  // Closing the path must not add a copy of the first point to the control points.
  EXPECT_EQ(path->Curve().ControlPoints().size(), 3u);
}

}  // namespace
}  // namespace botyard::test

namespace botyard::test {
namespace {

// Stricter than ==: 0 and -0 count as different, and a NaN matches itself if its bits agree.
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What a query must answer, from the transform as it is now, with nothing cached.
glm::vec3 FreshPoint(const Path& path, float distance) {
  const glm::mat4 toWorld = path.transform().LocalToWorld();
  // The cube root of the determinant is the geometric mean of the axis scales: road scale 2 under
  // level scale (1, 3, 1) gives cbrt(24), about 2.88. The floor keeps a collapsed object from
  // dividing by zero.
  const float scale = std::max(std::cbrt(std::abs(glm::determinant(glm::mat3(toWorld)))), 1e-6f);
  return glm::vec3(toWorld * glm::vec4(path.Curve().PointAtDistance(distance / scale, EndMode::Loop), 1.0f));
}

TEST_F(PathComponentTest, TheCachedWorldPoseFollowsEveryChangeUpTheChain) {
  SceneObject* level = Engine::CreateObject("Level");
  SceneObject* other = Engine::CreateObject("Other");
  other->transform.localPosition = {0, 0, -9};
  SceneObject* road = Engine::CreateObject("Road", level);
  auto* path = road->AddComponent<Path>();
  path->points = {{0, 0, 0}, {6, 0, 0}, {6, 0, 6}};
  path->closed = true;

  // The changes pile up, none is undone, so their order matters: the last one scales the parent
  // that the road was given just before.
  const std::function<void()> changes[] = {
      [&] { road->transform.localScale = glm::vec3(2.0f); },
      [&] { level->transform.localScale = {1.0f, 3.0f, 1.0f}; },
      [&] { level->transform.localPosition.x = 4.0f; },  // written in place, as game code does
      [&] { level->transform.localRotation = Transform::FromEuler({0, 30, 0}); },
      [&] { road->SetParent(other, false); },
      [&] { other->transform.localScale = glm::vec3(0.5f); },
  };
  for (size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    (void)path->PointAtDistance(1.0f);  // the cache is warm before each change
    changes[i]();
    EXPECT_TRUE(SameBits(path->PointAtDistance(5.0f), FreshPoint(*path, 5.0f)));
    glm::vec3 point;
    glm::quat rotation;
    path->PoseAtDistance(5.0f, EndMode::Loop, point, rotation);
    EXPECT_TRUE(SameBits(point, FreshPoint(*path, 5.0f)));
    // No floor is needed, since none of the changes brings the scale near zero.
    const float scale = std::cbrt(std::abs(glm::determinant(glm::mat3(road->transform.LocalToWorld()))));
    EXPECT_EQ(path->Length(), path->Curve().Length() * scale);
  }
}

// The walkers' batch query: each pose the bits of the single query, on a road under a moved, turned and
// scaled level, looping both ways and stopping at both ends.
TEST_F(PathComponentTest, ManyPosesAtOnceAreEachTheSingleQuery) {
  SceneObject* level = Engine::CreateObject("Level");
  level->transform.localPosition = {2, -3, 5};
  level->transform.localRotation = Transform::FromEuler({0, 33, 4});
  level->transform.localScale = glm::vec3(1.7f);
  auto* path = Engine::CreateObject("Road", level)->AddComponent<Path>();
  path->points = {{0, 0, 0}, {6, 0, 0}, {6, 1, 6}, {-2, 0, 4}};
  path->closed = false;
  std::vector<float> distances = {0.0f, 0.3f, 7.5f, 19.0f, -4.0f, 1e4f, 33.3f};
  // Runs from -20 to about 49, past both ends of the road. With the seven above that makes 407
  // distances, three more than a multiple of four.
  for (int i = 0; i < 400; ++i) distances.push_back(-20.0f + 0.173f * float(i));  // four at a time and the rest
  for (EndMode mode : {EndMode::Loop, EndMode::Stop}) {
    std::vector<glm::vec3> points(distances.size());
    std::vector<glm::quat> rotations(distances.size());
    // The results are written through bare pointers, so both arrays must already hold one element
    // per distance.
    path->PosesAtDistances(distances, mode, points.data(), rotations.data());
    for (size_t i = 0; i < distances.size(); ++i) {
      SCOPED_TRACE(distances[i]);
      EXPECT_TRUE(SameBits(points[i], path->PointAtDistance(distances[i], mode)));
      const glm::quat single = path->RotationAtDistance(distances[i], mode);
      EXPECT_EQ(std::memcmp(&rotations[i], &single, sizeof single), 0);
    }
  }
}

TEST_F(PathComponentTest, PointsEditedInPlaceTakeEffect) {
  auto* path = Engine::CreateObject("Track")->AddComponent<Path>();
  path->points = {{0, 0, 0}, {0, 0, 6}};
  ExpectNear(path->PointAtDistance(2), {0, 0, 2});
  // The number of points stays the same, so noticing this edit takes a comparison of values, not
  // of sizes.
  path->points[1] = {6, 0, 0};
  ExpectNear(path->PointAtDistance(2), {2, 0, 0});
  EXPECT_NEAR(path->Length(), 6.0f, 1e-3f);
}

}  // namespace
}  // namespace botyard::test
