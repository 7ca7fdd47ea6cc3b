/*
 * Drives a particle burst component through a headless engine and checks what it emits and when
 * its object goes away. A test either clones an authored template or adds the component in code,
 * sets its fields and calls Fire, then reads the particle list directly. Time moves only when a
 * test steps frames, so lifetimes are compared with frame counts and the engine clock. Objects
 * that may be destroyed are watched through a Ref, which reads null once they are gone.
 */
#include "platform/render/ParticleBurst.h"

#include <algorithm>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/Accessibility.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "tests/platform/render/RenderFixture.h"

namespace botyard::test {
namespace {

using ParticleBurstTest = RenderTest;

// Gives 0 for a burst with no particles. It reads the live list, so call it while all the
// particles are still there.
float LongestLifetime(const ParticleBurst& burst) {
  float longest = 0.0f;
  for (const Particle& p : burst.Particles()) longest = std::max(longest, p.lifetime);
  return longest;
}

TEST_F(ParticleBurstTest, FiresCountParticlesOnEnableAndIsGoneAfterTheLongestLifetime) {
  SceneObject* o = CloneTemplate("Sparks");
  ASSERT_NE(o, nullptr);
  o->transform.SetPosition({1, 2, 3});
  auto* burst = o->GetComponent<ParticleBurst>();
  // Nothing here calls Fire: the particles exist because cloning enabled the component.
  ASSERT_EQ(burst->Particles().size(), 12u);
  for (const Particle& p : burst->Particles()) {
    EXPECT_TRUE(p.baseColor == glm::vec4(1, 0, 0, 1) || p.baseColor == glm::vec4(0, 0, 1, 1));
    EXPECT_GE(p.size, 0.1f);
    EXPECT_LE(p.size, 0.2f);
    EXPECT_GE(p.lifetime, 0.4f);
    EXPECT_LE(p.lifetime, 0.8f);
    // The small slack allows for rounding when a direction is scaled by its speed.
    EXPECT_GE(glm::length(p.velocity), 1.0f - 1e-4f);
    EXPECT_LE(glm::length(p.velocity), 3.0f + 1e-4f);
  }
  const float longest = LongestLifetime(*burst);

  // Every particle outlives the shortest lifetime; they fade before they go.
  RunUntil(0.35);
  EXPECT_EQ(burst->Particles().size(), 12u);
  // Once frames run on, the object may be destroyed, taking burst with it, so from here only the
  // Ref and the saved lifetime are used.
  const Ref<SceneObject> ref(o);
  // The cap of 600 frames makes a burst that never ends fail the next check instead of hanging the
  // test.
  for (int i = 0; i < 600 && ref.Get(); ++i) Frames(1);
  EXPECT_EQ(ref.Get(), nullptr);
  // Gone at the end of the frame in which the longest-lived particle died.
  EXPECT_GE(Time::time, longest - 1e-4);
  EXPECT_LT(Time::time, longest + kFrame + 1e-4);
}

// Reduce motion: the same burst, calmer: a third of the pieces or so, slower and shorter-lived, never none.
TEST_F(ParticleBurstTest, WithReduceMotionABurstHasFewerSlowerShorterParticles) {
  auto* burst = Engine::CreateObject("Burst")->AddComponent<ParticleBurst>();
  burst->count = 20;
  // Equal minimum and maximum take the randomness out, so one particle is enough to check speed
  // and lifetime.
  burst->speedMin = burst->speedMax = 4.0f;
  burst->lifetimeMin = burst->lifetimeMax = 1.0f;
  burst->destroyWhenDone = false;
  for (const int reduce : {0, 1}) {
    Settings::SetInt(Accessibility::kReduceMotionKey, reduce);
    // Firing again replaces the earlier particles: the second pass holds 7, not 20 + 7.
    burst->Fire();
    ASSERT_EQ(burst->Particles().size(), reduce ? 7u : 20u);
    EXPECT_NEAR(glm::length(burst->Particles().front().velocity), reduce ? 2.0f : 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(burst->Particles().front().lifetime, reduce ? 0.6f : 1.0f);
  }
  // Reduce motion is still on from the loop's last pass, so this checks that the reduced count
  // does not round down to none.
  burst->count = 1;
  burst->Fire();
  EXPECT_EQ(burst->Particles().size(), 1u) << "a single spark stays";
}

TEST_F(ParticleBurstTest, BurstsAreTheSameForTheSameSeed) {
  auto* burst = Engine::CreateObject("Burst")->AddComponent<ParticleBurst>();
  Random::Seed(42);
  burst->Fire();
  // A copy, since the next Fire changes the burst's own list.
  const std::vector<Particle> first = burst->Particles();
  burst->Fire();
  // Without a new seed the random sequence runs on, which shows that the match below comes from
  // reseeding and not from constant values.
  EXPECT_NE(first.front().velocity, burst->Particles().front().velocity);
  Random::Seed(42);
  burst->Fire();
  ASSERT_EQ(burst->Particles().size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(burst->Particles()[i].velocity, first[i].velocity);
    EXPECT_EQ(burst->Particles()[i].lifetime, first[i].lifetime);
  }
}

TEST_F(ParticleBurstTest, WithoutSpreadEveryParticleFliesAlongTheTurnedDirectionAndFalls) {
  SceneObject* o = Engine::CreateObject("Jet");
  o->transform.SetEulerAngles({0, 90, 0});
  auto* burst = o->AddComponent<ParticleBurst>();
  burst->direction = {0, 0, 1};  // local +z: world +x once turned
  burst->spread = 0.0f;
  burst->gravity = 10.0f;
  // Long enough that no particle dies during the 30 frames, so the indices still match the
  // recorded speeds.
  burst->lifetimeMin = burst->lifetimeMax = 5.0f;
  burst->Fire();
  std::vector<float> speeds;
  for (const Particle& p : burst->Particles()) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(glm::normalize(p.velocity), glm::vec3(1, 0, 0), 1e-5f)));
    speeds.push_back(p.velocity.x);
  }
  Frames(30);
  for (size_t i = 0; i < speeds.size(); ++i) {
    const Particle& p = burst->Particles()[i];
    EXPECT_NEAR(p.velocity.x, speeds[i], 1e-4f);
    // Gravity pulls along world y whatever the object's turn: at 60 frames a second, 30 frames
    // give -10 * 0.5 = -5.
    EXPECT_NEAR(p.velocity.y, -10.0f * 30 * kFrame, 1e-3f);
    EXPECT_LT(p.position.y, 0.0f);
  }
}

TEST_F(ParticleBurstTest, KeptOrLoopedWhenTold) {
  struct Case {
    bool destroyWhenDone;
    bool loop;
    bool alive;
    size_t particles;
  };
  // Looping wins over destroyWhenDone: with both set, the object stays and has a full burst of 5
  // again.
  for (const Case c : {Case{false, false, true, 0}, Case{false, true, true, 5}, Case{true, true, true, 5},
                       Case{true, false, false, 0}}) {
    SCOPED_TRACE(testing::Message() << "destroyWhenDone " << c.destroyWhenDone << " loop " << c.loop);
    SceneObject* o = Engine::CreateObject("Burst");
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->count = 5;
    burst->lifetimeMin = burst->lifetimeMax = 0.1f;
    burst->destroyWhenDone = c.destroyWhenDone;
    burst->loop = c.loop;
    burst->Fire();
    const Ref<SceneObject> ref(o);
    Frames(8);  // the particles last 0.1 s: 6 frames, or 7 as the frame times add up
    ASSERT_EQ(ref.Get() != nullptr, c.alive);
    // A destroyed object's burst must not be read, so the count is checked only for survivors.
    if (c.alive) { EXPECT_EQ(burst->Particles().size(), c.particles); }
  }
}

// Leaves destroyWhenDone at its default, which is what removes the object here.
TEST_F(ParticleBurstTest, AnEmptyBurstIsDoneAtOnce) {
  SceneObject* o = Engine::CreateObject("Empty");
  auto* burst = o->AddComponent<ParticleBurst>();
  burst->count = 0;
  burst->Fire();
  EXPECT_TRUE(burst->Particles().empty());
  const Ref<SceneObject> ref(o);
  Frames(2);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace botyard::test
