#pragma once
// A rigid body. Kinematic bodies follow their transform; the physics step simulates the others and writes
// their pose back to the transform (a destroyed robot drops).
#include <glm/glm.hpp>

#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Component.h"

namespace botyard {

enum class ForceMode { Force, Impulse, VelocityChange };

class Body : public Component {
 public:
  bool isKinematic = true;
  bool useGravity = true;
  float mass = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetKinematic(bool kinematic);
  // While kinematic: whether simulated bodies meet this one (see BodyDesc::meetsSimulated). A robot walking
  // its road is out of the simulation; it comes back in when it stops walking.
  void SetMeetsSimulated(bool meets);
  bool MeetsSimulated() const { return meetsSimulated_; }
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

 private:
  BodyDesc Desc() const;
  bool meetsSimulated_ = true;
};

}  // namespace botyard
