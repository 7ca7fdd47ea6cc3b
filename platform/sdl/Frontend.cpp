/*
 * Puts the engine's scene on screen or into a PNG file. Both ways share one path: SceneBridge
 * turns the scene into a DrawList, the inspector adds its own drawing, and GlRenderer renders the
 * list into a GlContext. RunWindow also owns the main loop, which handles events, ticks the
 * engine, draws, takes screenshots and paces itself. OffscreenFrames does no ticking, so the
 * caller decides which moment is captured.
 */
#include "platform/sdl/Frontend.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdl/GamepadHaptics.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Inspector.h"
#include "platform/sdl/MixerSound.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/SceneBridge.h"
#include "platform/sdl/SceneFade.h"
#include "platform/sdl/SceneLoadWatch.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Haptics.h"
#include "platform/services/Sound.h"

namespace botyard {

namespace {
using Clock = std::chrono::steady_clock;
// Taken when the program's static objects are made, which is as close to process start as C++ gets.
const Clock::time_point kProcessStart = Clock::now();
Clock::time_point ProcessStart() { return kProcessStart; }

void ReportRenderError(const std::string& message) { Log::Error("render: " + message); }
}  // namespace

OffscreenFrames::OffscreenFrames() = default;

// The renderer is released before its context, and with that context current, because GL objects
// can only be freed through a current context.
OffscreenFrames::~OffscreenFrames() {
  if (context_) context_->MakeCurrent();
  renderer_.reset();
  context_.reset();
}

// Once the context and renderer exist, later calls reuse them and resize the context only when the
// requested size differs. On false, the reason is in `error`.
bool OffscreenFrames::Capture(Engine& engine, glm::ivec2 size, const std::string& file, std::string& error) {
  if (!context_) {
    context_ = GlContext::CreateOffscreen(size, 4, error);
    if (!context_) return false;
    renderer_ = GlRenderer::Create(engine.GetContent().Folder(), ReportRenderError, error);
    if (!renderer_) return false;
  }
  if (context_->DrawableSize() != size && !context_->Resize(size, error)) return false;
  context_->MakeCurrent();
  SceneBridge::Build(engine, size, list_);
  if (inspector_) inspector_->Draw(engine, size, list_);
  context_->BeginFrame();
  renderer_->Render(list_);
  context_->EndFrame();
  return SaveFramebufferPng(file, size, error);
}

// Returns 2 when the window or renderer cannot start and 0 after a normal end. The backends
// registered below are locals of this function, so they must be unregistered before it returns.
int RunWindow(Engine& engine, const WindowRun& run) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "botyard: cannot open a window (%s); run headless: botyard --headless --seconds 30\n",
                 SDL_GetError());
    return 2;
  }
  std::string error;
  auto context = GlContext::CreateWindow("Botyard", run.size, error);
  if (!context) {
    std::fprintf(stderr, "botyard: cannot open a window (%s); run headless: botyard --headless --seconds 30\n",
                 error.c_str());
    SDL_Quit();
    return 2;
  }
  auto renderer = GlRenderer::Create(engine.GetContent().Folder(), ReportRenderError, error);
  if (!renderer) {
    std::fprintf(stderr, "botyard: the renderer cannot start: %s\n", error.c_str());
    return 2;
  }
  GamepadHaptics rumble;
  Haptics::SetBackend(&rumble);
  SdlClipboard clipboard;
  Clipboard::SetBackend(&clipboard);
  MixerSound mixer(engine.GetContent().Folder());
  // Without a working mixer the game still runs; the sound backend is simply not set.
  if (mixer.Open()) Sound::SetBackend(&mixer);
  SdlInput input;
  DrawList list;
  SceneLoadWatch loads(engine);
  SceneFade fade;
  Inspector inspector(run.inspector);
  if (!run.inspect.empty()) inspector.OpenOn(run.inspect);

  // A copy, because the loop clears a shot's file name to mark it as dealt with.
  auto shots = run.screenshots;
  bool firstFrameReported = false;
  auto last = Clock::now();
  while (!input.QuitRequested()) {
    // Window size and drawable size can differ on high-density displays. Pointer events come in
    // window coordinates, so the handlers get both sizes.
    glm::ivec2 drawable = context->DrawableSize();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(context->Window(), &ww, &wh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // The inspector sees each event first, and what it takes reaches neither the game's input
      // nor the focus handling below.
      if (inspector.Handle(e, {ww, wh}, drawable)) continue;
      input.Handle(e, {ww, wh}, drawable);
      if (e.type != SDL_WINDOWEVENT) continue;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN)
        Application::OnFocusChanged.Raise(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::OnFocusChanged.Raise(true);
    }
    if (input.ControllersChanged()) rumble.Rescan();
    // A minimised window has no pixels: the game keeps its last screen size and nothing is drawn.
    const bool visible = drawable.x > 0 && drawable.y > 0;
    if (visible) {
      Screen::width = drawable.x;
      Screen::height = drawable.y;
    }

    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A stalled window (dragged, minimised) must not fast-forward the game.
    if (dt > 0.1f) dt = 0.1f;
    // Two clock readings can be equal, and a step of zero would not advance the game.
    if (dt <= 0.0f) dt = 1.0f / 60.0f;
    // Paused by the inspector, the game stands still and its frames are stepped one at a time.
    if (inspector.TakeFrame()) engine.Tick(inspector.Paused() ? 1.0f / 60.0f : dt);
    // Runs on every pass, also while the inspector holds the game or the window is minimised.
    if (run.afterFrame) run.afterFrame();

    if (!visible) {
      // Nothing is swapped here, so vsync cannot slow the loop; the delay keeps it from spinning.
      SDL_Delay(16);
      continue;
    }
    // Not swapping keeps the last finished frame on screen; a screenshot due now waits for the next frame
    // drawn, so it shows what the window shows. That frame is kept to fade out from.
    const double wall = std::chrono::duration<double>(Clock::now() - ProcessStart()).count();
    if (loads.TakeLoad()) {
      // `list` has not been rebuilt since the load, so it still holds the last frame built before
      // it.
      fade.SceneLoaded(wall, list);
      continue;
    }
    DrawList& frame = fade.ShowsOld(wall) ? fade.KeptFrame() : list;
    // Only the live list is rebuilt. While the fade shows the old scene, its kept frame is
    // rendered again as it stands.
    if (&frame == &list) {
      SceneBridge::Build(engine, drawable, list);
      inspector.Draw(engine, drawable, list);
    }
    const bool veiled = fade.AddVeil(frame, drawable, wall);
    context->BeginFrame();
    renderer->Render(frame);
    // The veil was the last UI item added. It is taken off again because the kept frame is drawn
    // several times and would otherwise collect one veil per pass.
    if (veiled) frame.ui.pop_back();
    context->Resolve();  // a multisampled frame reads back only once resolved
    for (auto& shot : shots) {
      // Shots are due in game time. The small tolerance keeps a rounding error in the summed time
      // from delaying a shot by a frame.
      if (shot.file.empty() || Time::time < shot.seconds - 1e-9) continue;
      std::string shotError;
      if (SaveFramebufferPng(shot.file, drawable, shotError)) Log::Info("screenshot " + shot.file);
      else Log::Error("screenshot: " + shotError);
      // Cleared after a failure too, so a file that cannot be written is reported once and not in
      // every frame.
      shot.file.clear();
    }
    context->EndFrame();
    if (!firstFrameReported) {
      firstFrameReported = true;
      if (std::getenv("BOTYARD_REPORT_STARTUP")) {
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - ProcessStart()).count();
        std::fprintf(stderr, "botyard: first frame presented %.1f ms after start\n", ms);
      }
    }

    // Vsync paces the loop; without it, sleep towards the target frame rate.
    int target = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
    // At a target of 60 the frame ends 16.7 ms after `now`. If the work took 5 ms, the loop sleeps
    // until about 15.7 ms, waking early because sleeps tend to overrun; if it took 15 ms, less
    // than 2 ms are left and it does not sleep.
    auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    if (Clock::now() < frameEnd - std::chrono::milliseconds(2)) std::this_thread::sleep_until(frameEnd - std::chrono::milliseconds(1));
    // This limit counts game time, so a stretch paused in the inspector does not use it up.
    if (run.seconds > 0 && Time::time >= run.seconds) break;
  }
  Haptics::SetBackend(nullptr);
  Clipboard::SetBackend(nullptr);
  Sound::SetBackend(nullptr);
  // The order matters: the renderer needs its context current to free its GL objects, and the
  // context must be gone before SDL shuts down.
  context->MakeCurrent();
  renderer.reset();
  context.reset();
  SDL_Quit();
  return 0;
}

}  // namespace botyard
