/*
 * Carries a coin through a spread and a homing phase, with a routine keeping the time and
 * LateUpdate doing the movement. Start picks a random tilt and delay and launches WaitForSend,
 * which chooses the spot, later moves the coin under the target and clears isSpread. LateUpdate
 * reads that flag to ease towards the spot or the parent's origin.
 */
#include "screens/UICoin.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/TapticManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "screens/SpreadCollectable.h"

namespace botyard {

namespace {
constexpr float kLifeTime = 2.5f;
const char* const kArrivalState = "CollectableScale";
}  // namespace

BOTYARD_COMPONENT(UICoin) {
  t.State("spreadCollectable", &UICoin::spreadCollectable);
  t.State("isSpread", &UICoin::isSpread);
  t.State("euler", &UICoin::euler);
  t.State("spreadPositon", &UICoin::spreadPositon);
  t.State("randomDelay", &UICoin::randomDelay);
  t.State("animator", &UICoin::animator);
}

void UICoin::Start() {
  SpreadCollectable* spreader = gameObject()->GetComponentInParent<SpreadCollectable>();
  spreadCollectable = spreader;
  euler = transform().EulerAngles();
  euler.z = Random::Range(0.0f, 360.0f);
  randomDelay = Random::Range(0.8f, 1.0f);
  SceneObject* target = spreader ? spreader->targetObject.Get() : nullptr;
  animator = target ? target->GetComponent<AnimationController>() : nullptr;
  transform().SetEulerAngles(euler);
  const float size = spreader ? spreader->startSize : 1.0f;
  transform().localScale = glm::vec3(size);
  StartRoutine(WaitForSend());
}

Routine UICoin::WaitForSend() {
  // The two waits below last at most 1.0 + 1.0 = 2.0 s, so the arrival comes before this removal.
  Engine::Destroy(gameObject(), kLifeTime);
  SpreadCollectable* spreader = spreadCollectable.Get();
  if (spreader) gameObject()->SetParent(spreader->gameObject(), true);
  const int rx = spreader ? spreader->spreadRangeX : 0;
  const int ry = spreader ? spreader->spreadRangeY : 0;
  const float a = float(Random::Range(-rx, rx));
  const float b = float(Random::Range(-ry, ry));
  // Read after the reparenting, because Spread compares the spot with localPosition, which is
  // relative to the new parent.
  spreadPositon = transform().localPosition + glm::vec3(a, b, 0.0f);

  co_await Wait(randomDelay);
  spreader = spreadCollectable.Get();
  // Must come before isSpread is cleared: homing heads for the origin of whatever parent the coin
  // has, and without a target that is still the earlier one.
  if (SceneObject* target = spreader ? spreader->targetObject.Get() : nullptr) gameObject()->SetParent(target, true);
  isSpread = false;

  co_await Wait(randomDelay);
  if (AnimationController* anim = animator.Get()) anim->Play(kArrivalState);
  if (SpreadCollectable* s = spreadCollectable.Get()) s->Landed();
  GameManager* gm = GameManager::Instance();
  if (TapticManager* taptic = gm ? gm->tapticManager.Get() : nullptr) taptic->Impact(HapticTypes::LightImpact, 0.0f, 1);
}

void UICoin::LateUpdate() {
  if (isSpread) {
    Spread();
    return;
  }
  SpreadCollectable* spreader = spreadCollectable.Get();
  // The share of the remaining way covered this frame: speed 5 at 0.02 s gives a tenth. The cap at
  // 1 keeps a long frame from overshooting, and without a spreader the coin stays where it is.
  const float homing = std::clamp(Time::deltaTime * float(spreader ? spreader->speed : 0), 0.0f, 1.0f);
  Transform& t = transform();
  // A child of the target by now: its local origin is the target's pivot.
  t.localPosition += (glm::vec3(0.0f) - t.localPosition) * homing;
  // Normalised lerp towards upright, along the shorter way round.
  glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  if (glm::dot(t.localRotation, upright) < 0.0f) upright = -upright;
  t.localRotation = glm::normalize(t.localRotation * (1.0f - homing) + upright * homing);
  // Shrinks by one unit a second whatever the start size, so a coin of size 1 takes about 1 s.
  if (t.localScale.x >= 0.0f) t.localScale -= glm::vec3(Time::deltaTime);
}

void UICoin::Spread() {
  SpreadCollectable* spreader = spreadCollectable.Get();
  const float rate = std::clamp(Time::deltaTime * float(spreader ? spreader->spreadSpeed : 0), 0.0f, 1.0f);
  Transform& t = transform();
  t.localPosition += (spreadPositon - t.localPosition) * rate;
}

}  // namespace botyard
