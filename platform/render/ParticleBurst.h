#pragma once
// An effect: a burst of particles fired when the object is enabled, with speeds, colours, size, lifetime and
// gravity; the object destroys itself when the last particle is gone (unless `destroyWhenDone` is off).
// Directions, speeds, colours, sizes and lifetimes come from the engine's seeded Random, so a run with the
// same seed bursts the same way. `direction` is local to the object; gravity pulls along world -y.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

// World space. `color` is what is drawn: the particle's own colour, fading out over its last third.
struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  glm::vec4 color{1};
  glm::vec4 baseColor{1};
  float size = 0.2f;
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleBurst : public Component {
 public:
  int count = 20;
  float speedMin = 2.0f, speedMax = 5.0f;
  std::vector<glm::vec4> colors{glm::vec4(1.0f)};
  float sizeMin = 0.15f, sizeMax = 0.3f;
  float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
  float gravity = 9.81f;
  glm::vec3 direction{0, 1, 0};  // bias of the burst
  float spread = 1.0f;           // 0: all along direction, 1: all around
  bool destroyWhenDone = true;
  bool loop = false;             // fire again when done (confetti curtains)

  void OnEnable() override;
  void Update() override;
  void Fire();
  const std::vector<Particle>& Particles() const { return particles_; }

 private:
  std::vector<Particle> particles_;
  bool fired_ = false;
};

}  // namespace botyard
