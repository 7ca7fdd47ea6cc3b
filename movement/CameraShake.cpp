#include "movement/CameraShake.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace botyard {

BOTYARD_COMPONENT(CameraShake) {
  t.Field("shakeDuration", &CameraShake::shakeDuration);
  t.Field("shakeAmount", &CameraShake::shakeAmount);
  t.Field("decreaseFactor", &CameraShake::decreaseFactor);
  t.State("shaketrue", &CameraShake::shaketrue);
  t.State("originalPos", &CameraShake::originalPos);
}

namespace {
bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void CameraShake::OnEnable() { originalPos = transform().localPosition; }

// Switched off in the middle of a shake (its object deactivated), the camera would keep its last jitter, and
// the next enable would take that for the rest position: it goes back first.
void CameraShake::OnDisable() {
  if (shaketrue) transform().localPosition = originalPos;
}

void CameraShake::ShakeCamera(float duration, float amount) {
  SetEnabled(true);
  shakeDuration = duration;
  shakeAmount = amount;
  shaketrue = true;
}

CameraShake* CameraShake::Main() {
  if (!Engine::Current()) return nullptr;
  if (Camera* camera = Camera::Main())
    if (auto* shake = camera->gameObject()->GetComponent<CameraShake>()) return shake;
  // An idle shake is disabled, which the plain search by type would skip.
  const std::vector<CameraShake*> all = Engine::FindObjectsOfType<CameraShake>();
  return all.empty() ? nullptr : all.front();
}

// Moments come close together (a match found while a hit on the tower still shakes the camera, robots at the
// tower one after another): a shake already running is never cut shorter or weaker by a lighter one.
void CameraShake::ShakeMain(float duration, float amount) {
  CameraShake* shake = Main();
  if (!shake) return;
  if (shake->shaketrue && shake->enabled()) {
    duration = std::max(duration, shake->shakeDuration);
    amount = std::max(amount, shake->shakeAmount);
  }
  shake->ShakeCamera(duration, amount);
}

void CameraShake::Update() {
  if (!shaketrue) return;
  if (shakeDuration > 0.0f) {
    // A player who asked for less motion keeps a still camera; the shake still runs its time and ends.
    if (Accessibility::ReduceMotion()) {
      transform().localPosition = originalPos;
      shakeDuration -= Time::deltaTime * decreaseFactor;
      return;
    }
    const glm::vec3 jittered = originalPos + Random::Looks().InsideUnitSphere() * shakeAmount;
    // An amount that is not a finite number (or one so large that the sum overflows) would put the camera,
    // and everything that reads its pose, at NaN or infinity for the whole shake: such a shake holds the
    // camera at rest for its time instead, and still ends as any other.
    transform().localPosition = IsFinite(jittered) ? jittered : originalPos;
    shakeDuration -= Time::deltaTime * decreaseFactor;
  } else {
    transform().localPosition = originalPos;
    shaketrue = false;
    SetEnabled(false);
  }
}

}  // namespace botyard
