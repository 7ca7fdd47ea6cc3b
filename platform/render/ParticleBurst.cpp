/*
 * Runs a burst of particles on the CPU. Fire fills the list in one go, and Update then ages, moves
 * and fades the particles each frame and drops those whose life is over. When the list is empty, a
 * looping burst fires again; otherwise the component goes idle and may destroy its object.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>

#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

namespace {

// Particles fade out over this last share of their life, so a burst thins out instead of blinking off.
constexpr float kFadeShare = 1.0f / 3.0f;

// A point too close to the centre cannot be normalised reliably, so it is thrown away and another
// is drawn.
glm::vec3 RandomDirection() {
  for (;;) {
    const glm::vec3 p = Random::Looks().InsideUnitSphere();
    const float length = glm::length(p);
    if (length > 1e-3f) return p / length;
  }
}

}  // namespace

BOTYARD_COMPONENT(ParticleBurst) {
  t.Field("count", &ParticleBurst::count);
  t.Field("speedMin", &ParticleBurst::speedMin);
  t.Field("speedMax", &ParticleBurst::speedMax);
  t.Field("colors", &ParticleBurst::colors);
  t.Field("sizeMin", &ParticleBurst::sizeMin);
  t.Field("sizeMax", &ParticleBurst::sizeMax);
  t.Field("lifetimeMin", &ParticleBurst::lifetimeMin);
  t.Field("lifetimeMax", &ParticleBurst::lifetimeMax);
  t.Field("gravity", &ParticleBurst::gravity);
  t.Field("direction", &ParticleBurst::direction);
  t.Field("spread", &ParticleBurst::spread);
  t.Field("destroyWhenDone", &ParticleBurst::destroyWhenDone);
  t.Field("loop", &ParticleBurst::loop);
}

void ParticleBurst::OnEnable() { Fire(); }

void ParticleBurst::Fire() {
  particles_.clear();
  fired_ = true;
  // Calmer for a player who asked for less motion: fewer, slower and shorter-lived, still a burst.
  const bool calm = Accessibility::ReduceMotion();
  // Rounding down could turn a small count into 0, so a positive count keeps at least one
  // particle. Zero or less passes through unchanged.
  const int n = calm && count > 0 ? std::max(1, int(float(count) * Accessibility::kCalmCount)) : count;
  const float speed = calm ? Accessibility::kCalmSpeed : 1.0f;
  const float life = calm ? Accessibility::kCalmLife : 1.0f;
  // fired_ is already set here, so an empty burst still ends in the next Update and its object can
  // be destroyed as usual.
  if (n <= 0) return;
  particles_.reserve(size_t(n));

  const glm::vec3 origin = transform().Position();
  glm::vec3 bias = glm::length(direction) > 1e-6f ? direction : glm::vec3(0.0f, 1.0f, 0.0f);
  bias = glm::normalize(transform().Rotation() * bias);
  const float share = std::clamp(spread, 0.0f, 1.0f);

  for (int i = 0; i < n; ++i) {
    Particle p;
    p.position = origin;
    glm::vec3 dir = bias * (1.0f - share) + RandomDirection() * share;
    const float length = glm::length(dir);
    // At spread 0.5 a random direction opposite to the bias cancels it almost to zero; the bias
    // then stands in, which avoids dividing by zero.
    dir = length > 1e-4f ? dir / length : bias;
    p.velocity = dir * Random::Looks().Range(speedMin, speedMax) * speed;
    p.baseColor = colors.empty() ? glm::vec4(1.0f) : colors[size_t(Random::Looks().Range(0, int(colors.size())))];
    p.color = p.baseColor;
    p.size = std::max(Random::Looks().Range(sizeMin, sizeMax), 0.0f);
    p.lifetime = std::max(Random::Looks().Range(lifetimeMin, lifetimeMax), 0.0f) * life;
    particles_.push_back(p);
  }
}

void ParticleBurst::Update() {
  if (!fired_) return;
  const float dt = Time::deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    // With a lifetime of 0.9 the fade takes the last 0.3: at age 0.6 left is 1, at 0.75 it is 0.5
    // and at 0.9 it is 0. The lower bound keeps a zero lifetime from dividing by zero.
    const float left = (p.lifetime - p.age) / std::max(p.lifetime * kFadeShare, 1e-6f);
    p.color = glm::vec4(glm::vec3(p.baseColor), p.baseColor.w * std::clamp(left, 0.0f, 1.0f));
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!particles_.empty()) return;

  if (loop) {
    Fire();
    return;
  }
  // With destroyWhenDone off, this keeps later Updates idle until Fire is called again.
  fired_ = false;
  if (destroyWhenDone) Engine::Destroy(gameObject());
}

}  // namespace botyard
