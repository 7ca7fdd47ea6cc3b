// Frame time of the OpenGL renderer at 1080x1920 offscreen, and the time from process start to the first
// finished offscreen frame.
//
//   BM_EmptyFrame/S, BM_SceneFrame/S  one frame each (S samples per pixel), glFinish included
//   BM_SceneOverEmpty/S               both, alternating in one run: medians and their ratio as counters
//   BM_PartOverEmpty/part:P           the same for one layer of the scene: 1 the lit ground, 2 the objects
//                                     (meshes and the rope), 4 the HUD; single-sampled
//   BM_GameLevelFrame/L/S             the game scene itself, 3 s into level L (the first level of each world),
//                                     as the game draws it; $BOTYARD_CONTENT names other content to compare
//   BM_ProcessStartToFirstFrame/window:W/samples:S
//                                     this program started afresh in first-frame mode: spawn to a finished
//                                     frame (context, renderer, content, first frame), with the child's own
//                                     breakdown as counters. window:0 is offscreen at 1080x1920; window:1 an
//                                     SDL2 window of 540x960 to its first swap, which needs a display (run
//                                     under xvfb-run) and is skipped without one. On a software rasteriser
//                                     multisampling costs most of the start-up, for the resolve's own shaders.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "levelgen/LevelGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SceneBridge.h"

// posix_spawn needs the environment handed to it, and POSIX leaves this declaration to the
// program. It stands outside the namespace so that it names the C library's global.
extern char** environ;

namespace botyard {
namespace {

using Clock = std::chrono::steady_clock;
constexpr glm::ivec2 kSize{1080, 1920};
// Shared by the parent, which passes it to the child, and by main, which looks for it.
constexpr const char* kFirstFrameFlag = "--first-frame";

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Takes a copy because sorting reorders it. An even count gives the upper of the two middle
// values, so 1, 2, 3, 4 gives 3; no values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Applied to a point from right to left: scaled first, then turned about the vertical axis, then
// moved. The scale therefore follows the object's own axes and does not stretch its position.
glm::mat4 Place(glm::vec3 position, glm::vec3 scale, float turn = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m = glm::rotate(m, turn, glm::vec3(0, 1, 0));
  return glm::scale(m, scale);
}

// A camera and nothing to draw, so a frame of it shows the fixed cost of beginning, ending and
// finishing. BenchScene starts from the same camera, which keeps the two comparable.
DrawList EmptyScene() {
  DrawList list;
  list.camera.viewportSize = kSize;
  list.camera.view = glm::lookAt(glm::vec3(0, 14, 11), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  list.camera.projection = glm::perspective(glm::radians(55.0f), float(kSize.x) / float(kSize.y), 0.3f, 100.0f);
  return list;
}

// Factory tiles, robots, towers, a glass sphere and the rope.
void AddBenchObjects(DrawList& list, const glm::vec4 (&colours)[4]) {
  for (int i = 0; i < 18; ++i) {  // the factory grid
    list.meshes.push_back({PrimitiveKind::Box, Place({-3.75f + 1.5f * float(i % 6), 0.15f, 6.0f + 1.5f * float(i / 6)},
                                                     {1.3f, 0.3f, 1.3f}),
                           {0.8f, 0.8f, 0.85f, 1}, false});
  }
  for (int i = 0; i < 20; ++i) {  // robots: a body and, for some, a head
    glm::vec3 at{-4.5f + 0.5f * float(i), 0.5f, -4.0f + 3.0f * std::sin(float(i) * 0.6f)};
    list.meshes.push_back({PrimitiveKind::Capsule, Place(at, {0.45f, 0.25f, 0.45f}, float(i)), colours[i % 4], false});
    if (i < 12) list.meshes.push_back({PrimitiveKind::Sphere, Place(at + glm::vec3(0, 0.45f, 0), glm::vec3(0.35f)),
                                       colours[(i + 1) % 4], false});
  }
  for (int i = 0; i < 4; ++i) {  // towers with roofs
    glm::vec3 at{-3.0f + 2.0f * float(i), 1.0f, -8.0f};
    list.meshes.push_back({PrimitiveKind::Cylinder, Place(at, {0.8f, 1.0f, 0.8f}), {0.7f, 0.7f, 0.75f, 1}, false});
    list.meshes.push_back({PrimitiveKind::Cone, Place(at + glm::vec3(0, 1.5f, 0), {1.0f, 1.0f, 1.0f}),
                           {0.9f, 0.3f, 0.2f, 1}, false});
  }
  list.meshes.push_back({PrimitiveKind::Sphere, Place({0, 1, 2}, glm::vec3(1.2f)), {1, 1, 1, 0.4f}, false});

  DrawLine rope;
  rope.width = 0.12f;
  rope.colour = {0.55f, 0.35f, 0.2f, 1};
  for (int i = 0; i < 40; ++i) {
    float t = float(i) / 39.0f;
    rope.points.push_back({0.5f * std::sin(t * 6.0f), 3.0f - 2.0f * t, 4.0f - 8.0f * t});
  }
  list.lines.push_back(rope);
}

// A HUD of 30 items: panels, bars, icons, buttons and outlined text.
void AddBenchHud(DrawList& list, const glm::vec4 (&colours)[4]) {
  auto image = [&](const char* sprite, glm::vec2 min, glm::vec2 max, glm::vec4 colour, bool sliced = false,
                   DrawFill fill = DrawFill::None, float amount = 1.0f) {
    UiImageItem item;
    SetRectCorners(item.corners, min, max);
    item.sprite = sprite;
    item.colour = colour;
    item.sliced = sliced;
    item.fill = fill;
    item.fillAmount = amount;
    list.ui.push_back(UiItem::Image(item));
  };
  auto text = [&](const char* string, glm::vec2 min, glm::vec2 max, float size) {
    UiTextItem item;
    item.text = string;
    item.fontSize = size;
    item.outline = true;
    SetRectCorners(item.corners, min, max);
    list.ui.push_back(UiItem::Text(item));
  };
  image("panel", {40, 1700}, {1040, 1880}, {0.1f, 0.15f, 0.3f, 0.85f}, true);
  image("coin", {70, 1730}, {190, 1850}, glm::vec4(1));
  text("1234", {210, 1730}, {520, 1850}, 80);
  text("Level 7", {600, 1730}, {1000, 1850}, 72);
  image("bar", {140, 1580}, {940, 1640}, {0, 0, 0, 0.5f}, true);
  image("bar", {140, 1580}, {940, 1640}, {0.3f, 0.9f, 0.3f, 1}, false, DrawFill::Horizontal, 0.6f);
  for (int i = 0; i < 3; ++i) image("star", {380.0f + 110 * i, 1480}, {480.0f + 110 * i, 1570}, {1, 0.85f, 0.1f, 1});
  for (int i = 0; i < 12; ++i) {
    glm::vec2 at{60.0f + 85 * i, 120};
    image("circle", at, at + glm::vec2(70), colours[i % 4]);
  }
  image("ring", {900, 300}, {1020, 420}, glm::vec4(1), false, DrawFill::Radial360, 0.7f);
  image("button", {240, 220}, {840, 380}, {0.2f, 0.7f, 1, 1}, true);
  text("PLAY", {240, 220}, {840, 380}, 90);
  image("button", {60, 440}, {360, 560}, {1, 0.6f, 0.2f, 1}, true);
  text("Chest", {60, 440}, {360, 560}, 60);
  image("panel", {700, 440}, {1020, 560}, {1, 1, 1, 0.9f}, true);
  text("x2", {700, 440}, {1020, 560}, 60);
  image("white", {0, 0}, {1080, 8}, {0, 0, 0, 0.3f});
  image("white", {0, 1912}, {1080, 1920}, {0, 0, 0, 0.3f});
  text("+1", {480, 900}, {600, 980}, 64);
}

// The bench scene's three layers, to time each alone over the empty frame.
enum ScenePart { kGround = 1, kObjects = 2, kHud = 4, kWholeScene = 7 };

// About what a level shows: the lit ground, 59 more primitives (factory tiles, robots, towers), a 40-point
// rope and a HUD of 30 items.
DrawList BenchScene(int parts = kWholeScene) {
  DrawList list = EmptyScene();
  const glm::vec4 colours[4] = {{1, 0.85f, 0.1f, 1}, {0.2f, 0.5f, 1, 1}, {0.95f, 0.2f, 0.2f, 1}, {0.2f, 0.85f, 0.3f, 1}};
  if (parts & kGround)
    list.meshes.push_back({PrimitiveKind::Plane, Place({0, 0, 0}, {1.2f, 1, 2}), {0.45f, 0.7f, 0.35f, 1}, false});
  if (parts & kObjects) AddBenchObjects(list, colours);
  if (parts & kHud) AddBenchHud(list, colours);
  return list;
}

// Either both pointers are set or the context is null and error says why, so callers test only the
// context. The renderer is declared after the context and is therefore destroyed before it.
struct Target {
  std::unique_ptr<GlContext> context;
  std::unique_ptr<GlRenderer> renderer;
  std::string error;
};

// One context and renderer per sample count for the whole run, as the game keeps one.
Target& TargetFor(int samples) {
  // The sample count is the index, so 0 and 4 have their own slots. The clamp guards only the
  // index; the context is still asked for the count as given.
  static Target targets[5];
  Target& target = targets[std::clamp(samples, 0, 4)];
  // A slot that has failed keeps its error and is not tried again, so later benchmarks with that
  // count are skipped with the same message.
  if (!target.context && target.error.empty()) {
    target.context = GlContext::CreateOffscreen(kSize, samples, target.error);
    if (target.context) {
      target.renderer = GlRenderer::Create(BOTYARD_CONTENT_DIR, {}, target.error);
      // A context without a renderer is dropped, which keeps the rule that a context means a
      // usable target.
      if (!target.renderer) target.context.reset();
    }
  }
  // Done on each call, because the benchmark before may have left the other sample count's context
  // current.
  if (target.context) target.context->MakeCurrent();
  return target;
}

// The target must have a context, current on this thread. OpenGL may only queue the work when
// drawing calls return, so glFinish comes before the clock is read; without it the time would
// leave out drawing still under way.
double RenderTimed(Target& target, const DrawList& list) {
  const auto start = Clock::now();
  target.context->BeginFrame();
  target.renderer->Render(list);
  target.context->EndFrame();
  glFinish();
  return Milliseconds(start, Clock::now());
}

void RunFrames(benchmark::State& state, const DrawList& list) {
  Target& target = TargetFor(int(state.range(0)));
  if (!target.context) {
    state.SkipWithError(target.error.c_str());
    return;
  }
  for (int i = 0; i < 3; ++i) RenderTimed(target, list);  // textures and text made on first use
  std::vector<double> times;
  for (auto _ : state) {
    double ms = RenderTimed(target, list);
    times.push_back(ms);
    // The benchmarks are registered with UseManualTime, so this value, in seconds, is what gets
    // reported, and storing the sample in the vector is not counted.
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["median_ms"] = Median(times);
  // What the context says it has, which need not be the count asked for.
  state.counters["samples"] = target.context->Samples();
  state.counters["draw_calls"] = target.renderer->LastFrame().drawCalls;
  state.counters["triangles"] = target.renderer->LastFrame().triangles;
  state.SetLabel(target.context->Describe());
}

// The draw list is built before the loop starts, so its making is not part of the frame time.
void BM_EmptyFrame(benchmark::State& state) { RunFrames(state, EmptyScene()); }
void BM_SceneFrame(benchmark::State& state) { RunFrames(state, BenchScene()); }

// What the game draws 3 s into level `level` of the shipped game scene (robots on the road, the HUD up).
DrawList GameLevelScene(int level) {
  const char* other = std::getenv("BOTYARD_CONTENT");
  EngineOptions options;
  options.contentFolder = other ? other : BOTYARD_CONTENT_DIR;
  options.seed = 7;
  options.templateMaker = &LevelGenerator::ForTemplateName;
  Engine engine(options);
  Settings::SetInt("Level", level);
  Settings::SetInt("LevelUp", 1);
  DrawList list;
  if (!engine.LoadSceneNow("game")) return list;
  for (int frame = 0; frame < 180; ++frame) engine.Tick(1.0f / 60.0f);
  SceneBridge::Build(engine, kSize, list);
  return list;
}

void BM_GameLevelFrame(benchmark::State& state) {
  const DrawList list = GameLevelScene(int(state.range(0)));
  if (list.meshes.empty()) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  state.counters["meshes"] = double(list.meshes.size());
  Target& target = TargetFor(int(state.range(1)));
  if (!target.context) {
    state.SkipWithError(target.error.c_str());
    return;
  }
  for (int i = 0; i < 3; ++i) RenderTimed(target, list);
  std::vector<double> times;
  for (auto _ : state) {
    const double ms = RenderTimed(target, list);
    times.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["median_ms"] = Median(times);
  state.counters["draw_calls"] = target.renderer->LastFrame().drawCalls;
}

// The scene (or some of its layers) and the empty frame alternating in one run.
void OverEmpty(benchmark::State& state, int samples, int parts) {
  Target& target = TargetFor(samples);
  if (!target.context) {
    state.SkipWithError(target.error.c_str());
    return;
  }
  const DrawList empty = EmptyScene(), scene = BenchScene(parts);
  for (int i = 0; i < 3; ++i) RenderTimed(target, scene);
  std::vector<double> emptyTimes, sceneTimes;
  for (auto _ : state) {
    emptyTimes.push_back(RenderTimed(target, empty));
    sceneTimes.push_back(RenderTimed(target, scene));
    state.SetIterationTime(sceneTimes.back() / 1000.0);
  }
  const double emptyMs = Median(emptyTimes), sceneMs = Median(sceneTimes);
  state.counters["empty_ms"] = emptyMs;
  state.counters["scene_ms"] = sceneMs;
  state.counters["ratio"] = emptyMs > 0.0 ? sceneMs / emptyMs : 0.0;
  state.counters["over_empty_ms"] = sceneMs - emptyMs;
}

void BM_SceneOverEmpty(benchmark::State& state) { OverEmpty(state, int(state.range(0)), kWholeScene); }
// One layer of the scene alone: the ground (1), the objects (2) or the HUD (4).
void BM_PartOverEmpty(benchmark::State& state) { OverEmpty(state, 0, int(state.range(0))); }

// The child's side: start up, render one frame, report how long each step took, and leave at once.
int FirstFrameChild(bool window, int samples) {
  // Measured from inside the child, so loading the program is missing from these three steps and
  // appears only in the parent's total.
  const auto start = Clock::now();
  std::string error;
  auto context = window ? GlContext::CreateWindow("render_bench", {540, 960}, error, samples)
                        : GlContext::CreateOffscreen(kSize, samples, error);
  const auto contextReady = Clock::now();
  if (!context) {
    std::fprintf(stderr, "first frame: %s\n", error.c_str());
    return 1;
  }
  auto renderer = GlRenderer::Create(BOTYARD_CONTENT_DIR, {}, error);
  const auto rendererReady = Clock::now();
  if (!renderer) {
    std::fprintf(stderr, "first frame: %s\n", error.c_str());
    return 1;
  }
  DrawList scene = BenchScene();
  // BenchScene assumes 1080x1920, while a window has its own size. The projection can stay, since
  // 540x960 has the same proportions.
  scene.camera.viewportSize = context->DrawableSize();
  context->BeginFrame();
  renderer->Render(scene);
  context->EndFrame();
  glFinish();
  const auto done = Clock::now();
  // The parent scans for exactly this form, so the two must change together. Failures go to stderr
  // and leave the parent without a line to read.
  std::printf("done %f %f %f\n", Milliseconds(start, contextReady), Milliseconds(contextReady, rendererReady),
              Milliseconds(rendererReady, done));
  // _Exit does not flush stdio, and output to a pipe is held in a buffer, so without this the
  // parent would never see the line.
  std::fflush(stdout);
  std::_Exit(0);  // tearing down is not part of starting up
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  if (window && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display for a window");
    return;
  }
  std::vector<double> context, renderer, frame;
  for (auto _ : state) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and the child closes the read end, which
    // only the parent uses.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // argv takes pointers to mutable characters, hence arrays and not literals. The path leads to
    // the running program itself, so parent and child are the same build.
    char self[] = "/proc/self/exe";
    char flag[32], where[16], samples[8];
    std::snprintf(flag, sizeof flag, "%s", kFirstFrameFlag);
    std::snprintf(where, sizeof where, "%s", window ? "window" : "offscreen");
    std::snprintf(samples, sizeof samples, "%d", int(state.range(1)));
    char* argv[] = {self, flag, where, samples, nullptr};
    pid_t child = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its own write end. Otherwise, if the child died without a line,
    // read would wait for ever instead of reporting the end of the pipe.
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    // The line may arrive in pieces, so they are gathered until a newline or the end of the pipe.
    // A failed spawn skips the loop.
    for (ssize_t n; spawned == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
      output.append(buffer, size_t(n));
      if (output.find('\n') != std::string::npos) break;
    }
    // Taken when the line arrives and before waiting for the child, so its exit is not counted.
    const auto finished = Clock::now();
    close(pipeEnds[0]);
    int status = 0;
    // Collects the finished child, so that ten runs do not leave ten zombies behind.
    if (spawned == 0) waitpid(child, &status, 0);
    double c = 0, r = 0, f = 0;
    // Success is judged by the three numbers: a child that failed or crashed before printing gives
    // fewer than three.
    if (spawned != 0 || std::sscanf(output.c_str(), "done %lf %lf %lf", &c, &r, &f) != 3) {
      state.SkipWithError("the first-frame child did not finish a frame");
      return;
    }
    context.push_back(c);
    renderer.push_back(r);
    frame.push_back(f);
    // The whole span as the parent saw it, from before the spawn, and so longer than the child's
    // three steps together.
    state.SetIterationTime(std::chrono::duration<double>(finished - start).count());
  }
  state.counters["context_ms"] = Median(context);
  state.counters["renderer_ms"] = Median(renderer);
  state.counters["first_frame_ms"] = Median(frame);
}

BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneOverEmpty)->Arg(0)->Arg(4)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartOverEmpty)
    ->ArgName("part")
    ->Arg(kGround)
    ->Arg(kObjects)
    ->Arg(kHud)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameLevelFrame)
    ->ArgsProduct({{1, 21, 41, 61, 81}, {0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->ArgNames({"window", "samples"})
    ->ArgsProduct({{0, 1}, {0, 4}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace botyard

int main(int argc, char** argv) {
  // Checked before the benchmark library sees the arguments, since it would reject the flag as
  // unknown and its own set-up would add to the child's start. More than three arguments means
  // argv[2] and argv[3] are there to read.
  if (argc > 3 && std::strcmp(argv[1], botyard::kFirstFrameFlag) == 0) {
    return botyard::FirstFrameChild(std::strcmp(argv[2], "window") == 0, std::atoi(argv[3]));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
