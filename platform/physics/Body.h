#pragma once
// A rigid body. Kinematic bodies follow their transform; the physics step simulates the others and writes
// their pose back to the transform (a destroyed robot drops).
#include <glm/glm.hpp>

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
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
};

}  // namespace botyard
