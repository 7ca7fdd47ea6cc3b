// One physics step of a busy yard: 60 kinematic robots rolling along a line through the hook's trigger
// sphere towards two tower shields, with their poses pushed before each step as the engine does.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace {

using botyard::BodyDesc;
using botyard::BodyKey;
using botyard::ColliderDesc;
using botyard::PhysicsWorld;

constexpr int kRobots = 60;
constexpr float kStep = 0.02f;
constexpr float kLineStart = -30.0f;
constexpr float kLineLength = 60.0f;
const glm::quat kIdentity{1, 0, 0, 0};

constexpr BodyKey kHook = 1;
constexpr BodyKey kFloor = 4;
constexpr BodyKey kFirstRobot = 100;

struct Yard {
  PhysicsWorld world;
  int droppers = 0;
  int steps = 0;
  float travelled = 0.0f;

  explicit Yard(int droppingRobots) : droppers(droppingRobots) {
    world.SetBody(kHook, BodyDesc{.kinematic = true});
    world.AddCollider(kHook, ColliderDesc::Sphere({0, 0, 0}, 0.6f, true));
    world.SetPose(kHook, {0, 0.5f, 0}, kIdentity, glm::vec3(1));
    for (BodyKey shield : {BodyKey(2), BodyKey(3)}) {
      world.AddCollider(shield, ColliderDesc::Box({0, 1, 0}, {1, 2, 3}, true));
      world.SetPose(shield, {shield == 2 ? 26.0f : 28.0f, 0, 0}, kIdentity, glm::vec3(1));
    }
    world.AddCollider(kFloor, ColliderDesc::Box({0, -0.5f, 0}, {80, 1, 10}));
    for (int i = 0; i < kRobots; ++i) {
      BodyKey key = kFirstRobot + BodyKey(i);
      world.SetBody(key, BodyDesc{.kinematic = i >= droppingRobots});
      world.AddCollider(key, ColliderDesc::Capsule({0, 0.5f, 0}, 0.3f, 1.0f));
    }
    for (int i = 0; i < 200; ++i) StepOnce();
  }

  size_t StepOnce() {
    travelled += 0.05f;
    // A destroyed robot drops for 0.5 s and is gone; here it is lifted again to drop anew.
    if (steps++ % 25 == 0)
      for (int i = 0; i < droppers; ++i) {
        BodyKey key = kFirstRobot + BodyKey(i);
        world.SetPose(key, {float(i) * 2.0f, 2.0f, 3.0f}, kIdentity, glm::vec3(1));
        world.SetLinearVelocity(key, {0, 0, 0});
        world.SetAngularVelocity(key, {0, 0, 0});
      }
    for (int i = droppers; i < kRobots; ++i) {
      float x = kLineStart + std::fmod(float(i) + travelled, kLineLength);
      world.SetPose(kFirstRobot + BodyKey(i), {x, 0.1f, 0}, kIdentity, glm::vec3(1));
    }
    return world.Step(kStep).size();
  }
};

void YardStep(benchmark::State& state, int droppingRobots) {
  Yard yard(droppingRobots);
  size_t events = 0;
  for (auto _ : state) events += yard.StepOnce();
  state.counters["events/step"] = benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
}

void BM_YardStep(benchmark::State& state) { YardStep(state, 0); }
// A few robots destroyed in the grid fall onto the floor while the rest roll on.
void BM_YardStepWithDroppingRobots(benchmark::State& state) { YardStep(state, 3); }

BENCHMARK(BM_YardStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_YardStepWithDroppingRobots)->Unit(benchmark::kMicrosecond);

}  // namespace
