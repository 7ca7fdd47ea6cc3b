#include "screens/SpreadCollectable.h"

#include <algorithm>
#include <cmath>

#include "flow/Feedback.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(SpreadCollectable) {
  t.Field("spawnObject", &SpreadCollectable::spawnObject);
  t.Field("targetObject", &SpreadCollectable::targetObject);
  t.Field("spreadRangeX", &SpreadCollectable::spreadRangeX);
  t.Field("spreadRangeY", &SpreadCollectable::spreadRangeY);
  t.State("speed", &SpreadCollectable::speed);
  t.State("spreadSpeed", &SpreadCollectable::spreadSpeed);
  t.Field("startSize", &SpreadCollectable::startSize);
  t.Field("spawnCount", &SpreadCollectable::spawnCount);
}

void SpreadCollectable::OnCreate() {
  // Every spreader picks its own pace once; its coins share it, so a burst moves as one flock.
  speed = Random::Range(8, 10);
  spreadSpeed = Random::Range(2, 4);
}

void SpreadCollectable::Landed() {
  // A rising run of chimes, an octave at the most, however long the burst.
  const int steps = spawnCount > 0 ? spawnCount : 1;
  Feedback::Play(Moment::Coin, std::pow(2.0f, std::min(landed, steps) / float(steps)));
  ++landed;
}

void SpreadCollectable::Spawn() {
  if (!spawnObject) return;
  landed = 0;
  const glm::vec3 at = transform().Position();
  for (int i = 0; i <= spawnCount; ++i) {
    // Built outside the UI tree and then moved under the spreader, so each coin starts exactly here rather
    // than at its template's anchored position.
    SceneObject* coin = Engine::Clone(spawnObject, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (coin) coin->SetParent(gameObject(), true);
  }
}

}  // namespace botyard
