#include "platform/path/Path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Lanes.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

namespace botyard {

namespace {

// How much the path object stretches lengths: exact for a uniform scale, the mean stretch otherwise.
float ScaleOf(const glm::mat4& toWorld) {
  return std::max(std::cbrt(std::abs(glm::determinant(glm::mat3(toWorld)))), 1e-6f);
}

// The curve is a cache of `points` and `closed`, kept in the object's local space. The queries bring it up
// to date themselves, so code that edits the points (tests, tools) never reads a stale path. Paths are made
// by the engine and are never const objects, so refreshing the cache from a const query is sound. The points
// are compared bit for bit: one memcmp, and a curve is only ever kept for the very values it was built from.
const PathCurve& FreshCurve(const Path& path) {
  const PathCurve& curve = path.Curve();
  const std::vector<glm::vec3>& built = curve.ControlPoints();
  if (curve.Closed() != path.closed || built.size() != path.points.size() ||
      (!built.empty() && std::memcmp(built.data(), path.points.data(), built.size() * sizeof(glm::vec3)) != 0))
    const_cast<Path&>(path).Rebuild();
  return path.Curve();
}

}  // namespace

BOTYARD_COMPONENT(Path) {
  t.Field("points", &Path::points);
  t.Field("closed", &Path::closed);
  t.Field("drawWidth", &Path::drawWidth);
  t.Field("drawColor", &Path::drawColor);
}

void Path::OnCreate() { Rebuild(); }

void Path::Rebuild() {
  curve_.SetControlPoints(points, closed);
  built_ = true;
}

const Path::WorldPose& Path::World() const {
  const uint64_t version = transform().WorldVersion();
  if (world_.version != version) {
    world_.version = version;
    world_.toWorld = transform().LocalToWorld();
    world_.scale = ScaleOf(world_.toWorld);
    world_.rotation = transform().Rotation();
  }
  return world_;
}

float Path::Length() const {
  const PathCurve& curve = FreshCurve(*this);
  return gameObject() ? curve.Length() * World().scale : curve.Length();
}

glm::vec3 Path::PointAtDistance(float distance, EndMode mode) const {
  const PathCurve& curve = FreshCurve(*this);
  if (!gameObject()) return curve.PointAtDistance(distance, mode);
  const WorldPose& world = World();
  return glm::vec3(world.toWorld * glm::vec4(curve.PointAtDistance(distance / world.scale, mode), 1.0f));
}

glm::vec3 Path::DirectionAtFraction(float t, EndMode mode) const {
  const PathCurve& curve = FreshCurve(*this);
  const glm::vec3 local = curve.DirectionAtFraction(t, mode);
  if (!gameObject()) return local;
  const glm::vec3 world = glm::mat3(World().toWorld) * local;
  const float length = glm::length(world);
  return length > 1e-9f ? world / length : local;
}

glm::quat Path::RotationAtDistance(float distance, EndMode mode) const {
  const PathCurve& curve = FreshCurve(*this);
  if (!gameObject()) return curve.RotationAtDistance(distance, mode);
  const WorldPose& world = World();
  return glm::normalize(world.rotation * curve.RotationAtDistance(distance / world.scale, mode));
}

void Path::PoseAtDistance(float distance, EndMode mode, glm::vec3& point, glm::quat& rotation) const {
  PosesAtDistances(std::span<const float>(&distance, 1), mode, &point, &rotation);
}

void Path::PosesAtDistances(std::span<const float> distances, EndMode mode, glm::vec3* points,
                            glm::quat* rotations) const {
  const PathCurve& curve = FreshCurve(*this);
  if (!gameObject()) {
    curve.PosesAtDistances(distances, mode, points, rotations);
    return;
  }
  const WorldPose& world = World();
  curve.PosesAtDistances(distances, mode, points, rotations, world.scale);
  std::size_t i = 0;
#if BOTYARD_LANES
  for (; i + 4 <= distances.size(); i += 4) {
    lanes::TransformPoint(world.toWorld, lanes::V3::Load(points + i)).Store(points + i);
    lanes::Normalize(lanes::Multiply(world.rotation, lanes::Q4::Load(rotations + i))).Store(rotations + i);
  }
#endif
  for (; i < distances.size(); ++i) {
    points[i] = glm::vec3(world.toWorld * glm::vec4(points[i], 1.0f));
    rotations[i] = glm::normalize(world.rotation * rotations[i]);
  }
}

}  // namespace botyard
