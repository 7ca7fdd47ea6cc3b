#pragma once
// An authored path on a scene object: control points local to the object, smooth, parametrised by arc
// length; queries are in world space. Drawn as a line when `drawWidth` > 0.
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
  const PathCurve& Curve() const { return curve_; }

 private:
  PathCurve curve_;
  bool built_ = false;
};

}  // namespace botyard
