#pragma once
// One coin of a spreader's burst: it spreads to a random spot around the spreader for a random 0.8 to 1 s,
// then homes in on the target, turning upright and shrinking; on arrival it pops the target and asks for a
// light haptic tap. It removes itself 2.5 s after its first frame.
#include <glm/glm.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/core/Component.h"

namespace botyard {

class SpreadCollectable;

class UICoin : public Component {
 public:
  Ref<SpreadCollectable> spreadCollectable;  // the nearest spreader on this object or above it
  bool isSpread = true;
  glm::vec3 euler{0.0f};
  glm::vec3 spreadPositon{0.0f};
  float randomDelay = 0.0f;  // length of each of the two phases
  Ref<AnimationController> animator;  // the target's

  void Start() override;
  void LateUpdate() override;
  Routine WaitForSend();
  void Spread();
};

}  // namespace botyard
