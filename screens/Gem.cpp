/*
 * Runs the gem's whole life as one routine begun in Start: flight, payment, feedback, arrival
 * animation, removal. The coin is counted only after the flight loop has ended.
 */
#include "screens/Gem.h"

#include <algorithm>

#include "flow/CoinManager.h"
#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

namespace {
constexpr float kFlightTime = 0.3f;
}

BOTYARD_COMPONENT(Gem) {
  t.Field("lifeAfterArrival", &Gem::lifeAfterArrival);
}

void Gem::Start() { StartRoutine(MoveUI()); }

Routine Gem::MoveUI() {
  CoinManager* cm = GameManager::Coins();
  const float d = kFlightTime;
  const glm::vec3 from = transform().Position();
  // The target is read once: a counter that moves meanwhile does not bend the flight.
  UiRect* target = cm ? cm->coinTarget.Get() : nullptr;
  const glm::vec3 to = target ? target->transform().Position() : from;
  float elapsed = 0.0f;
  // Time is added after each placement: with frames of 0.15 s the gem is drawn at the start, then
  // halfway, and the loop ends.
  while (elapsed < d) {
    transform().SetPosition(from + (to - from) * std::clamp(elapsed / d, 0.0f, 1.0f));
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  // The loop stops short of the target, so the last step is made here.
  transform().SetPosition(to);
  // Looked up again, as the manager found before the flight may be gone after the waits.
  if (CoinManager* coins = GameManager::Coins()) coins->UpdateCoin(1, true, true);
  Feedback::Play(Moment::Coin);
  if (AnimationController* anim = GetComponent<AnimationController>()) anim->SetEnabled(true);
  if (lifeAfterArrival >= 0.0f) Engine::Destroy(gameObject(), lifeAfterArrival);
}

}  // namespace botyard
