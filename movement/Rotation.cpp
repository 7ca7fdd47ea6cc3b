#include "movement/Rotation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

BOTYARD_COMPONENT(Rotation) {
  t.Field("x", &Rotation::x);
  t.Field("y", &Rotation::y);
  t.Field("z", &Rotation::z);
  t.Field("reverse", &Rotation::reverse);
  t.Field("speed", &Rotation::speed);
}

void Rotation::LateUpdate() {
  if (!x && !y && !z) return;
  const float degrees = float(speed) * Time::deltaTime * (reverse ? -1.0f : 1.0f);
  if (degrees == 0.0f) return;
  // A turn about one of the object's own present axes, through its own position, is a turn about that
  // unit axis on the local side of the rotation: the position stays and the parent's pose plays no part.
  const float radians = glm::radians(degrees);
  glm::quat& r = transform().localRotation;
  if (x) r = r * glm::angleAxis(radians, glm::vec3(1, 0, 0));
  if (y) r = r * glm::angleAxis(radians, glm::vec3(0, 1, 0));
  if (z) r = r * glm::angleAxis(radians, glm::vec3(0, 0, 1));
  // Thousands of small turns would otherwise let the quaternion drift away from unit length.
  r = glm::normalize(r);
}

}  // namespace botyard
