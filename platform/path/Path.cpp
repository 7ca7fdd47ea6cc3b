#include "platform/path/Path.h"

#include <algorithm>
#include <cmath>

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
// by the engine and are never const objects, so refreshing the cache from a const query is sound.
const PathCurve& FreshCurve(const Path& path) {
  const PathCurve& curve = path.Curve();
  if (curve.Closed() != path.closed || curve.ControlPoints() != path.points) const_cast<Path&>(path).Rebuild();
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

float Path::Length() const {
  const PathCurve& curve = FreshCurve(*this);
  return gameObject() ? curve.Length() * ScaleOf(transform().LocalToWorld()) : curve.Length();
}

glm::vec3 Path::PointAtDistance(float distance, EndMode mode) const {
  const PathCurve& curve = FreshCurve(*this);
  if (!gameObject()) return curve.PointAtDistance(distance, mode);
  const glm::mat4 toWorld = transform().LocalToWorld();
  return glm::vec3(toWorld * glm::vec4(curve.PointAtDistance(distance / ScaleOf(toWorld), mode), 1.0f));
}

glm::vec3 Path::DirectionAtFraction(float t, EndMode mode) const {
  const PathCurve& curve = FreshCurve(*this);
  const glm::vec3 local = curve.DirectionAtFraction(t, mode);
  if (!gameObject()) return local;
  const glm::vec3 world = glm::mat3(transform().LocalToWorld()) * local;
  const float length = glm::length(world);
  return length > 1e-9f ? world / length : local;
}

glm::quat Path::RotationAtDistance(float distance, EndMode mode) const {
  const PathCurve& curve = FreshCurve(*this);
  if (!gameObject()) return curve.RotationAtDistance(distance, mode);
  const float scale = ScaleOf(transform().LocalToWorld());
  return glm::normalize(transform().Rotation() * curve.RotationAtDistance(distance / scale, mode));
}

}  // namespace botyard
