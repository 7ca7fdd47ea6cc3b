#pragma once
// An authored path on a scene object: control points local to the object, smooth, parametrised by arc
// length; queries are in world space. Drawn as a line when `drawWidth` > 0.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/path/PathCurve.h"

namespace botyard {

class Path : public Component {
 public:
  std::vector<glm::vec3> points;
  bool closed = false;
  float drawWidth = 0.0f;
  glm::vec4 drawColor{1.0f, 1.0f, 1.0f, 0.5f};

  void OnCreate() override;
  // Rebuilds the curve after `points` or `closed` changed.
  void Rebuild();

  float Length() const;
  glm::vec3 PointAtDistance(float distance, EndMode mode = EndMode::Loop) const;
  glm::vec3 DirectionAtFraction(float t, EndMode mode = EndMode::Loop) const;
  glm::quat RotationAtDistance(float distance, EndMode mode = EndMode::Loop) const;
  // PointAtDistance and RotationAtDistance at once, bit for bit the same: what a walker asks every frame.
  void PoseAtDistance(float distance, EndMode mode, glm::vec3& point, glm::quat& rotation) const;
  // PoseAtDistance for each distance, the same bits, with the object's world pose and the curve checked once
  // for all of them: what the robots walking this path ask each frame. points and rotations hold
  // distances.size().
  void PosesAtDistances(std::span<const float> distances, EndMode mode, glm::vec3* points, glm::quat* rotations) const;
  const PathCurve& Curve() const { return curve_; }

 private:
  // What the queries take from the object's world pose, kept while its transform's world version holds.
  struct WorldPose {
    uint64_t version = 0;  // 0: never taken
    glm::mat4 toWorld{1.0f};
    float scale = 1.0f;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const WorldPose& World() const;

  PathCurve curve_;
  bool built_ = false;
  mutable WorldPose world_;
};

}  // namespace botyard
