// N robots walking a looped path: twelve points on a circle of radius 15.91, speeds 4 to 7 units/s, the same
// workload as the Godot peer in shared/peers/godot. Every case reports "ns_per_robot" per 60 Hz frame.
// Goals (reported, not asserted): a bare path follower <= 50 ns per robot per frame; a full robot <= 300 ns at
// 1,000 robots and flat up to 10,000, spaced or overlapping; spawning 10,000 robots <= 0.5 s, linear in N.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "movement/BadFollower.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/path/Path.h"
#include "platform/physics/Collider.h"

namespace botyard {

// The floor of a per-frame component: the call and nothing else.
class EmptyUpdate : public Component {
 public:
  void Update() override {}
};
BOTYARD_COMPONENT(EmptyUpdate) {}

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmFrames = 10;
const char* const kColours[] = {"RobotYellow", "RobotBlue", "RobotRed", "RobotGreen"};

// Under a parent that is not at the origin, as a level's road is, so world queries walk a real chain.
Path* MakeLoop() {
  SceneObject* level = Engine::CreateObject("Level");
  level->transform.localPosition = {0.0f, -3.65f, 2.0f};
  SceneObject* road = Engine::CreateObject("Road", level);
  Path* path = road->AddComponent<Path>();
  for (int i = 0; i < 12; ++i) {
    const float angle = 6.2831853f * float(i) / 12.0f;
    path->points.emplace_back(15.91f * std::cos(angle), 0.0f, 15.91f * std::sin(angle));
  }
  path->closed = true;
  path->Rebuild();
  return path;
}

float PeerSpeed(int i) { return 4.0f + 0.5f * float(i % 7); }

void Report(benchmark::State& state, int n) {
  state.counters["robots"] = n;
  state.counters["ns_per_robot"] = benchmark::Counter(double(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RunFrames(benchmark::State& state, Engine& engine, int n) {
  for (int i = 0; i < kWarmFrames; ++i) engine.Tick(kFrame);
  for (auto _ : state) engine.Tick(kFrame);
  Report(state, n);
}

// Objects with nothing on them: what a frame costs per object when no component asks for a call.
void BM_EmptyObjects(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) Engine::CreateObject("robot");
  RunFrames(state, engine, n);
}

// One component per object with an empty Update: the dispatch floor (the peer's "emptyscript").
void BM_EmptyUpdates(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) Engine::CreateObject("robot")->AddComponent<EmptyUpdate>();
  RunFrames(state, engine, n);
}

// Objects that carry the game's path follower and nothing else (the peer's "script").
void BM_PathFollowers(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  const int n = int(state.range(0));
  Path* path = MakeLoop();
  SceneObject* parent = Engine::CreateObject("Factory");
  parent->transform.localPosition = {0.0f, 0.5f, 0.0f};
  for (int i = 0; i < n; ++i) {
    BadFollower* f = Engine::CreateObject("robot", parent)->AddComponent<BadFollower>();
    f->track = path;
    f->speed = PeerSpeed(i);
    f->distanceTravelled = path->Length() * float(i) / float(n);
  }
  RunFrames(state, engine, n);
}

// Clones the shipped robot templates onto the loop: spread evenly at the peer's speeds, or piled on one
// short stretch at one speed, so that every robot's collider overlaps the others' all the time.
std::vector<SceneObject*> CloneRobots(Engine& engine, Path* path, SceneObject* parent, int n, bool overlapping) {
  std::vector<SceneObject*> robots;
  robots.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const Template t = engine.GetContent().FindTemplate(kColours[i % 4]);
    SceneObject* robot = Engine::Clone(t, path->PointAtDistance(0.0f), glm::quat(1, 0, 0, 0), parent);
    BadFollower* f = robot->GetComponent<BadFollower>();
    f->track = path;
    f->speed = overlapping ? 5.0f : PeerSpeed(i);
    f->distanceTravelled = overlapping ? 2.0f * float(i) / float(n) : path->Length() * float(i) / float(n);
    if (auto* anim = robot->GetComponent<AnimationController>()) anim->SetInteger("state", 1);
    robots.push_back(robot);
  }
  return robots;
}

// The shipped robot templates: follower, collider, kinematic body, animation and model, with the hook's
// trigger sphere waiting beside the road as in play.
void Robots(benchmark::State& state, bool overlapping) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  const int n = int(state.range(0));
  Path* path = MakeLoop();
  SceneObject* hook = Engine::CreateObject("Hook");
  hook->transform.localPosition = {0.0f, -3.0f, 0.0f};
  hook->AddComponent<SphereCollider>()->isTrigger = true;
  SceneObject* parent = Engine::CreateObject("Factory");
  parent->transform.localPosition = {0.0f, 0.5f, 0.0f};
  CloneRobots(engine, path, parent, n, overlapping);
  RunFrames(state, engine, n);
}
void BM_RobotsSpaced(benchmark::State& state) { Robots(state, false); }
void BM_RobotsOverlapping(benchmark::State& state) { Robots(state, true); }

// N robots released at the spawn point in one go, each told the robots released before it, as a wave is
// released; then the frame that starts them. Reported per robot and in total.
void BM_SpawnRobots(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  const int n = int(state.range(0));
  Path* path = MakeLoop();
  const glm::quat rotation = path->RotationAtDistance(0.0f);
  const glm::vec3 at = path->PointAtDistance(0.0f);
  for (auto _ : state) {
    SceneObject* parent = Engine::CreateObject("Factory");
    RobotsAhead::Wave released;
    for (int i = 0; i < n; ++i) {
      SceneObject* robot = Engine::Clone(engine.GetContent().FindTemplate(kColours[i % 4]), at, rotation, parent);
      robot->SetActive(true);
      BadFollower* f = robot->GetComponent<BadFollower>();
      f->track = path;
      f->urdTaliih = released.Ahead();
      released.Release(robot);
    }
    engine.Tick(kFrame);
    state.PauseTiming();
    Engine::Destroy(parent);
    engine.Tick(kFrame);
    state.ResumeTiming();
  }
  Report(state, n);
}

// The game scene, in play, with N robots walking: the frame at whose end it is torn down and built again.
void BM_GameSceneReload(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  Settings::SetInt("LevelUp", 1);
  engine.LoadSceneNow("game");
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
    CloneRobots(engine, MakeLoop(), nullptr, n, false);
    engine.Tick(kFrame);
    state.ResumeTiming();
    engine.ReloadActiveScene();
    engine.Tick(kFrame);
  }
  Report(state, n);
}

#define BOTYARD_ROBOT_COUNTS ->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_EmptyObjects) BOTYARD_ROBOT_COUNTS;
BENCHMARK(BM_EmptyUpdates) BOTYARD_ROBOT_COUNTS;
BENCHMARK(BM_PathFollowers) BOTYARD_ROBOT_COUNTS;
BENCHMARK(BM_RobotsSpaced) BOTYARD_ROBOT_COUNTS;
BENCHMARK(BM_RobotsOverlapping) BOTYARD_ROBOT_COUNTS;
BENCHMARK(BM_SpawnRobots) BOTYARD_ROBOT_COUNTS->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_GameSceneReload) BOTYARD_ROBOT_COUNTS->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace botyard
