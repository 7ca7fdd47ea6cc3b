#pragma once
// A rope between two objects (verlet, `segments` points). Its rest length can be read; a RopeCursor sets a
// new one. The rope steps in LateUpdate, after everything has moved, and draws itself as a line.
#include <span>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/rope/RopeSim.h"

namespace botyard {

class Rope : public Component {
 public:
  Ref<SceneObject> startPoint;  // null: this object
  Ref<SceneObject> endPoint;
  int segments = 24;
  float restLength = 3.0f;      // authored start length
  float width = 0.08f;
  glm::vec4 color{0.35f, 0.25f, 0.15f, 1.0f};

  void Start() override;
  void LateUpdate() override;

  float RestLength() const;
  void SetLength(float length);
  std::span<const glm::vec3> Points() const;

 private:
  RopeSim sim_;
  bool ready_ = false;
};

// The rope's length cursor: ChangeLength sets the rope's rest length.
class RopeCursor : public Component {
 public:
  Ref<Rope> rope;  // null: the Rope on this object or its parents
  void ChangeLength(float length);
};

}  // namespace botyard
