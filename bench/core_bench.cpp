// Engine core costs: per-frame dispatch, routine resume, template clone, scene reload.
// Goals (reported, not asserted): <= 20 ns per live component per frame, <= 100 ns per routine resume,
// <= 30 us per clone of a 20-object template, <= 3 ms per reload of a 500-object scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace botyard {

// A typical small per-frame component: a field read, a little arithmetic, a write.
class Spinner : public Component {
 public:
  float speed = 90.0f;
  float angle = 0.0f;
  Ref<SceneObject> pivot;
  void Update() override { angle += speed * Time::deltaTime; }
};

// The names given here are the keys that the JSON written by BenchContent uses, so a renamed field
// has to be renamed there too.
BOTYARD_COMPONENT(Spinner) {
  t.Field("speed", &Spinner::speed);
  t.Field("pivot", &Spinner::pivot);
}

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A content folder of its own: a 20-object template and a 500-object scene made of 25 of them.
const std::string& BenchContent() {
  // The lambda runs once, on the first call, and later benchmarks share the folder it wrote. The
  // process id in the name keeps two runs at the same time from writing over each other's files.
  static const std::string folder = [] {
    fs::path dir = fs::temp_directory_path() / ("botyard-core-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "build.json") << json{{"scenes", {"big"}}}.dump();
    json root = {{"name", "Rig"}, {"components", json::array({{{"type", "Spinner"}, {"pivot", "Arm0/Hand"}}})}};
    json children = json::array();
    // Stepping by 2 gives ten arms, i = 0 to 18. Each but the last also gets a hand, since 18 + 1
    // is not below 19, so the rig has 1 root + 10 arms + 9 hands = 20 objects.
    for (int i = 0; i < 19; i += 2) {
      json arm = {{"name", "Arm" + std::to_string(i)},
                  {"position", {i, 0, 0}},
                  {"rotation", {0, i * 10, 0}},
                  {"components", json::array({{{"type", "Spinner"}, {"speed", i}, {"pivot", ""}}})}};
      if (i + 1 < 19)
        arm["children"] = json::array({{{"name", "Hand"}, {"components", json::array({{{"type", "Spinner"}}})}}});
      children.push_back(arm);
    }
    root["children"] = children;
    std::ofstream(dir / "templates" / "Rig.json") << root.dump(1);
    // 25 rigs of 20 objects make the 500 of the scene. A change to the rig changes this total too,
    // and the reload benchmark reports it as a counter.
    json objects = json::array();
    for (int i = 0; i < 25; ++i)
      objects.push_back({{"template", "Rig"}, {"name", "Rig" + std::to_string(i)}, {"position", {0, 0, i}}});
    std::ofstream(dir / "scenes" / "big.json") << json{{"objects", objects}}.dump(1);
    return dir.string();
  }();
  return folder;
}

// Counts the object itself and everything below it, at any depth.
size_t CountObjects(const SceneObject* o) {
  size_t n = 1;
  for (auto& c : o->Children()) n += CountObjects(c.get());
  return n;
}

void BM_DispatchPerLiveComponent(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BenchContent()});
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) Engine::CreateObject("s")->AddComponent<Spinner>();
  engine.Tick(1.0f / 60);  // Start
  for (auto _ : state) engine.Tick(1.0f / 60);
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
  // A rate is items per second, and inverting it gives seconds per item: 10000 components in a
  // tick of 200 us come out as 20 ns.
  state.counters["ns_per_component"] =
      benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DispatchPerLiveComponent)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Never finishes, so each routine started from it is still there to be resumed on every later
// frame.
Routine Forever() {
  for (;;) co_await NextFrame();
}

void BM_RoutineResume(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BenchContent()});
  const int n = int(state.range(0));
  // One component owns all the routines, so a tick costs a single Update besides the n resumes
  // being measured.
  Component* owner = Engine::CreateObject("owner")->AddComponent<Spinner>();
  for (int i = 0; i < n; ++i) owner->StartRoutine(Forever());
  // The first tick after the routines are started is left out of the timing.
  engine.Tick(1.0f / 60);
  for (auto _ : state) engine.Tick(1.0f / 60);
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
  state.counters["ns_per_resume"] =
      benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Clone20ObjectTemplate(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BenchContent()});
  Template rig = engine.GetContent().FindTemplate("Rig");
  // This clone is made before the timed loop and only counted, so the report shows whether the rig
  // still has its 20 objects.
  SceneObject* probe = Engine::Clone(rig);
  state.counters["objects"] = double(CountObjects(probe));
  std::vector<SceneObject*> made;
  for (auto _ : state) {
    made.push_back(Engine::Clone(rig, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0)));
    // Clones are cleared away in batches with the clock stopped, so neither Destroy nor the tick
    // after it counts as cloning. Stopping the clock has a cost of its own, which is why it
    // happens once in 256 clones and not after each one. It also bounds how many live objects pile
    // up.
    if (made.size() == 256) {
      state.PauseTiming();
      for (SceneObject* o : made) Engine::Destroy(o);
      engine.Tick(1.0f / 60);
      made.clear();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_Clone20ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_Reload500ObjectScene(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BenchContent()});
  // The scene is loaded and counted before timing, so each timed reload replaces a scene that is
  // already full.
  engine.LoadSceneNow("big");
  size_t objects = 0;
  for (auto& r : engine.Roots()) objects += CountObjects(r.get());
  state.counters["objects"] = double(objects);
  // Each iteration: the frame that asks for the reload, at whose end the scene is torn down and rebuilt.
  for (auto _ : state) {
    engine.ReloadActiveScene();
    engine.Tick(1.0f / 60);
  }
}
BENCHMARK(BM_Reload500ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace botyard
