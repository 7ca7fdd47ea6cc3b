/*
 * Moves paper pieces by a small simulation of its own: their motion lives in pieces_, their UI
 * images in objects_, and the same index joins the two. OnEnable builds the images if there are
 * none and bursts them all; Update then advances each active piece and, once it is below the
 * canvas, sends it through Rain or switches it off. Show copies the motion to the transform, so it
 * runs after the state has changed.
 */
#include "screens/ConfettiRain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace botyard {

namespace {
constexpr float kMargin = 60.0f;  // canvas units beyond the edges where a piece leaves or comes back
constexpr float kPi = 3.14159265f;
}  // namespace

BOTYARD_COMPONENT(ConfettiRain) {
  t.Field("count", &ConfettiRain::count);
  t.Field("origin", &ConfettiRain::origin);
  t.Field("speedMin", &ConfettiRain::speedMin);
  t.Field("speedMax", &ConfettiRain::speedMax);
  t.Field("spread", &ConfettiRain::spread);
  t.Field("gravity", &ConfettiRain::gravity);
  t.Field("drag", &ConfettiRain::drag);
  t.Field("sway", &ConfettiRain::sway);
  t.Field("sizeMin", &ConfettiRain::sizeMin);
  t.Field("sizeMax", &ConfettiRain::sizeMax);
  t.Field("colors", &ConfettiRain::colors);
  t.Field("loop", &ConfettiRain::loop);
}

glm::vec2 ConfettiRain::CanvasSize() const {
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  return canvas ? glm::vec2(canvas->Width(), canvas->Height()) : glm::vec2(1080.0f, 1920.0f);
}

void ConfettiRain::Build() {
  RandomStream& r = Random::Looks();
  int n = std::max(count, 0);
  // The cast cuts off fractions, so a small count could come out as 0; at least one piece is kept.
  if (Accessibility::ReduceMotion() && n > 0) n = std::max(1, int(float(n) * Accessibility::kCalmCount));
  for (int i = 0; i < n; ++i) {
    SceneObject* o = Engine::CreateObject("Piece" + std::to_string(i + 1), gameObject());
    auto* rect = o->AddComponent<UiRect>();
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->sizeDelta = {r.Range(sizeMin.x, sizeMax.x), r.Range(sizeMin.y, sizeMax.y)};
    auto* image = o->AddComponent<UiImage>();
    image->color = colors.empty() ? glm::vec4(1.0f) : colors[size_t(r.Range(0, int(colors.size())))];
    objects_.push_back(o);
  }
  pieces_.resize(objects_.size());
}

void ConfettiRain::Burst(Piece& p, glm::vec2 size) {
  RandomStream& r = Random::Looks();
  p.position = origin * size;
  // The angle is measured from straight up, hence sine for x and cosine for y: a spread of 0.55
  // allows 0.55 * 180 = 99 degrees to either side.
  const float angle = r.Range(-1.0f, 1.0f) * std::clamp(spread, 0.0f, 1.0f) * kPi;
  p.velocity = glm::vec2(std::sin(angle), std::cos(angle)) * r.Range(speedMin, speedMax);
  p.angle = r.Range(0.0f, 360.0f);
  p.spin = r.Range(-540.0f, 540.0f);
  p.phase = r.Range(0.0f, 2.0f * kPi);
  p.flip = r.Range(4.0f, 12.0f);
  if (Accessibility::ReduceMotion()) {
    p.velocity *= Accessibility::kCalmSpeed;
    p.spin *= Accessibility::kCalmSpeed;
    p.flip *= Accessibility::kCalmSpeed;
  }
}

// Renews only place and speed; spin and flutter carry on. The random height, up to 240 units above
// the top, keeps pieces that left together from returning in one line.
void ConfettiRain::Rain(Piece& p, glm::vec2 size) {
  RandomStream& r = Random::Looks();
  p.position = {r.Range(0.0f, size.x), size.y + r.Range(0.0f, kMargin * 4.0f)};
  // gravity / drag is about the speed where fall and air balance, 1800 / 3 = 600 by default, so a
  // piece re-enters at 60 to 240 units per second downwards. The floor of 0.1 keeps a zero drag
  // from dividing by zero.
  p.velocity = {0.0f, -r.Range(0.1f, 0.4f) * gravity / std::max(drag, 0.1f)};
}

void ConfettiRain::OnEnable() {
  if (objects_.empty()) Build();
  const glm::vec2 size = CanvasSize();
  for (size_t i = 0; i < pieces_.size(); ++i) {
    // Comes before Show, so a piece left over from an earlier showing starts at the origin, not
    // where it stopped.
    Burst(pieces_[i], size);
    if (SceneObject* o = objects_[i].Get()) o->SetActive(true);
    Show(i);
  }
}

void ConfettiRain::Update() {
  const float dt = Time::deltaTime;
  const glm::vec2 size = CanvasSize();
  // Exponential decay slows a piece equally over a second at any frame rate: with drag 3 and a
  // frame of 1/60 s, about 0.951 of the speed is kept.
  const float slow = std::exp(-std::max(drag, 0.0f) * dt);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    SceneObject* o = objects_[i].Get();
    if (!o || !o->activeSelf()) continue;
    Piece& p = pieces_[i];
    p.velocity.y -= gravity * dt;
    p.velocity *= slow;
    p.phase += p.flip * dt;
    // The sway is added to the step and not to the velocity, so it neither builds up nor is damped
    // by the drag.
    p.position += (p.velocity + glm::vec2(std::sin(p.phase * 0.5f) * sway, 0.0f)) * dt;
    p.angle += p.spin * dt;
    if (p.position.y < -kMargin) {
      // With less motion asked for, the burst falls once and does not turn into a rain.
      if (!loop || Accessibility::ReduceMotion()) {
        o->SetActive(false);
        continue;
      }
      Rain(p, size);
    }
    Show(i);
  }
}

void ConfettiRain::Show(size_t i) {
  SceneObject* o = objects_[i].Get();
  if (!o) return;
  const Piece& p = pieces_[i];
  o->transform.SetPosition(glm::vec3(p.position, 0.0f));
  o->transform.localRotation = glm::angleAxis(glm::radians(p.angle), glm::vec3(0.0f, 0.0f, 1.0f));
  // Paper turning over shows its edge: the width shrinks and grows.
  o->transform.localScale = glm::vec3(std::max(std::abs(std::cos(p.phase)), 0.15f), 1.0f, 1.0f);
}

}  // namespace botyard
