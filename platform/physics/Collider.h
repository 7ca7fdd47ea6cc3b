#pragma once
// Colliders on scene objects. A collider's enabled flag is its component's (SetEnabled); a trigger contact is
// reported to the components of both objects when two enabled colliders of active objects begin or stop
// overlapping and at least one is a trigger (OnTriggerEnter / OnTriggerExit, delivered after the physics step).
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace botyard {

class Collider : public Component {
 public:
  glm::vec3 center{0.0f};
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Size or shape changed at run time: pushes the new shape to the physics world.
  void Refresh();
  uint32_t PhysicsId() const { return id_; }

 protected:
  virtual ColliderDesc Describe() const = 0;

 private:
  uint32_t id_ = 0;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};

 protected:
  ColliderDesc Describe() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  ColliderDesc Describe() const override;
};

// Along y; height is the full length, caps included.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  ColliderDesc Describe() const override;
};

}  // namespace botyard
