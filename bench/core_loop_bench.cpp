// The core loop's costs on the shipped content (reported, not asserted):
// - one frame of play with 40 robots walking, every tile of the factory taken and the hook out on its rope;
//   goal: well under a 60 Hz frame (16.7 ms), so a phone has room to draw;
// - a whole level played headless from the first robot to the win (the test level, won by taps on the
//   robots' line); goal: >= 10,000x real time (the counter "x_real_time").
// Both count the heap allocations of a frame ("allocs_per_frame", through this binary's operator new); the goal
// in the steady frame is zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "grid/Levell.h"
#include "grid/R_Robot.h"
#include "grid/RobotFactory.h"
#include "grid/T_tile.h"
#include "movement/BadFollower.h"
#include "movement/BallSpawner.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/path/Path.h"

namespace {
std::atomic<uint64_t> allocations{0};
// Out of line: where GCC sees free meet a pointer from operator new, it warns of a mismatch.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// Every allocation of the process, counted; the memory itself comes from malloc as before.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace botyard {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kScene = "test_core_loop";

// Starts the test scene straight in play, as for a player who has completed a level before.
void StartInPlay(Engine& engine) {
  Settings::SetInt("LevelUp", 1);
  engine.LoadSceneNow(kScene);
  for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
}

void BM_FrameWithFortyRobotsAFullGridAndTheHookOut(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  StartInPlay(engine);
  RobotFactory* factory = RobotFactory::instance.Get();
  H_hook* hook = H_hook::instance.Get();
  Levell* level = Levell::instance.Get();
  const char* colours[] = {"RobotYellow", "RobotBlue", "RobotRed", "RobotGreen"};

  // A closed road across the top of the field, clear of the tower and of the hook's flight.
  SceneObject* loop = Engine::CreateObject("BenchLoop");
  Path* path = loop->AddComponent<Path>();
  path->points = {{-4.5f, -3.65f, 8.5f}, {4.5f, -3.65f, 8.5f}, {4.5f, -3.65f, 14.5f}, {-4.5f, -3.65f, 14.5f}};
  path->closed = true;
  path->Rebuild();
  // The bench's own robots only: the test level's wave is called off before its first release.
  for (BallSpawner* spawner : Engine::FindObjectsOfType<BallSpawner>()) Engine::Destroy(spawner->gameObject());
  level->tatahadBelen = 1000;  // the level is far from won
  std::vector<Ref<SceneObject>> ahead;
  for (int i = 0; i < 40; ++i) {
    Template t = engine.GetContent().FindTemplate(colours[i % 4]);
    SceneObject* robot = Engine::Clone(t, {0, -3.65f, 12}, glm::quat(1, 0, 0, 0), factory->gameObject());
    BadFollower* f = robot->GetComponent<BadFollower>();
    f->track = path;
    f->distanceTravelled = path->Length() * float(i) / 40.0f;
    f->urdTaliih = ahead;
    level->spawnedRobots.push_back(robot);
    ahead.push_back(robot);
  }
  // Every tile taken by robots of alternating colours; a pending match holds the loss off.
  for (int x = 0; x < factory->gridSizeX; ++x) {
    T_tile* tile = factory->Tile(x, 0);
    SceneObject* robot = Engine::Clone(engine.GetContent().FindTemplate(colours[x % 2]), tile->transform().Position(),
                                       glm::quat(1, 0, 0, 0));
    tile->SetContent(robot->GetComponent<R_Robot>()->placeableObjectType, robot);
  }
  factory->destingMatch = true;
  // Out on its rope and creeping, so it stays out for the whole run.
  hook->Shidelt();
  for (int i = 0; i < 20; ++i) engine.Tick(kFrame);
  hook->moveSpeed = 0.001f;

  const uint64_t allocationsBefore = allocations.load();
  for (auto _ : state) engine.Tick(kFrame);
  state.counters["allocs_per_frame"] = double(allocations.load() - allocationsBefore) / double(state.iterations());

  int walking = 0;
  for (auto& r : level->spawnedRobots) walking += r.Get() != nullptr;
  state.counters["robots"] = walking;
  state.counters["hook_out"] = hook->isthrow || hook->pulling;
  state.counters["free_tiles"] = factory->ReturnEmptyTilesCount();
}
BENCHMARK(BM_FrameWithFortyRobotsAFullGridAndTheHookOut)->Unit(benchmark::kMicrosecond);

// The argument is the frame time in milliseconds: 16 (60 Hz, as played) or 50 (a coarse headless step;
// physics keeps its own 0.02 s step and the hook still moves less than its catching reach per frame).
void BM_WholeLevelWonByTaps(benchmark::State& state) {
  Log::SetStderr(false);
  const float dt = state.range(0) == 16 ? kFrame : float(state.range(0)) / 1000.0f;
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int won = 0;
  uint64_t frames = 0, frameAllocations = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    StartInPlay(engine);
    const double start = Time::time;
    double nextTap = start + 4.2;
    GameManager* gm = GameManager::Instance();
    while (gm->gameState == GameState::Play && Time::time < start + 120.0) {
      if (Time::time >= nextTap) {
        Input::QueuePointerDown({540, 700});
        Input::QueuePointerUp({540, 700});
        nextTap += 2.0;
      }
      const uint64_t before = allocations.load();
      engine.Tick(dt);
      frameAllocations += allocations.load() - before;
      ++frames;
    }
    won += gm->gameState == GameState::Completed;
    gameSeconds += Time::time - start;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["x_real_time"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["allocs_per_frame"] = frames ? double(frameAllocations) / double(frames) : 0.0;
}
BENCHMARK(BM_WholeLevelWonByTaps)->Arg(16)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace botyard
