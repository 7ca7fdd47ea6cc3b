#include "platform/web/BrowserFrontend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/core/Application.h"
#include "platform/core/Content.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/GlContext.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/MixerSound.h"
#include "platform/sdl/SceneBridge.h"
#include "platform/sdl/SceneFade.h"
#include "platform/sdl/SceneLoadWatch.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Clipboard.h"
#include "platform/services/Haptics.h"
#include "platform/services/Sound.h"
#include "platform/web/WebClipboard.h"
#include "platform/web/WebHaptics.h"

namespace botyard {

namespace {

constexpr const char* kCanvas = "#canvas";

// The page's side of a frame: the first one drawn hides the page's download bar and is timed from the
// page's start; every one reports how long its work took (engine tick, scene walk and GL calls), for the
// page's figures (window.botyard).
EM_JS(void, BotyardFrameDrawn, (double workMs, int first), {
  var b = (window.botyard = window.botyard || {});
  if (first) {
    b.firstFrameMs = performance.now();
    if (b.onFirstFrame) b.onFirstFrame();
  }
  b.frames = (b.frames || 0) + 1;
  (b.workMs = b.workMs || []).push(workMs);
  if (b.workMs.length > 600) b.workMs.shift();
});

// The page's count of lost and restored WebGL contexts (window.botyard.contextLosses, .contextRestores).
EM_JS(void, BotyardContextEvent, (int restored), {
  var b = (window.botyard = window.botyard || {});
  var key = restored ? 'contextRestores' : 'contextLosses';
  b[key] = (b[key] || 0) + 1;
});

// A won level is stored: the page asks the browser to keep the stored folder (window.botyard.keepProgress).
EM_JS(void, BotyardProgressStored, (), {
  var b = window.botyard || {};
  b.progressStored = (b.progressStored || 0) + 1;
  if (b.keepProgress) b.keepProgress();
});

// The extensions emscripten's GL layer turned on belong to the context as it was before the loss.
EM_JS(void, BotyardEnableGlExtensions, (), {
  if (typeof GL === 'undefined' || !GL.currentContext) return;
  GL.currentContext.initExtensionsDone = false;
  GL.initExtensions(GL.currentContext);
});

struct BrowserLoop {
  Engine& engine;
  WindowRun run;
  std::unique_ptr<GlContext> context;
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<MixerSound> mixer;
  WebHaptics haptics;
  WebClipboard clipboard;
  SdlInput input;
  DrawList list;
  SceneLoadWatch loads;
  SceneFade fade;
  int64_t last = 0;  // the frame clock, in steps of its grid
  bool drawn = false;
  bool contextLost = false;  // no drawing until the browser gives the context back

  BrowserLoop(Engine& e, const WindowRun& r) : engine(e), run(r), loads(e) {}
};

void ReportRenderError(const std::string& message) { Log::Error("render: " + message); }

// The drawing buffer takes the canvas's size on the page times the screen's pixel ratio, capped.
glm::ivec2 FitCanvas() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
  const glm::ivec2 want{std::max(1, int(std::lround(cssW * ratio))), std::max(1, int(std::lround(cssH * ratio)))};
  glm::ivec2 have{0};
  emscripten_get_canvas_element_size(kCanvas, &have.x, &have.y);
  if (have != want) emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
  return want;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  // A hidden page gets no animation frames: the game is paused now, while it still can be.
  Application::OnFocusChanged.Raise(!e->hidden);
  return EM_FALSE;
}

// The browser may take the WebGL context away (a GPU reset, too many contexts, a phone short of memory) and
// give it back empty. While it is gone the game is paused (as for a hidden page) and nothing is drawn; the
// renderer goes with it now, while every GL call is still a no-op.
EM_BOOL OnContextLost(int, const void*, void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  Log::Info("render: the browser took the WebGL context away; drawing waits for it to come back");
  loop.contextLost = true;
  loop.renderer.reset();
  loop.context->Lost();
  Application::OnFocusChanged.Raise(false);
  BotyardContextEvent(0);
  return EM_TRUE;  // the default would keep the context from ever coming back
}

// Back, with none of the objects it had: the renderer is made again (shaders, meshes, textures, text) and the
// game plays on from its pause panel.
EM_BOOL OnContextRestored(int, const void*, void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  BotyardEnableGlExtensions();
  while (glGetError() != GL_NO_ERROR) {
  }
  std::string error;
  loop.renderer = GlRenderer::Create(loop.engine.GetContent().Folder(), ReportRenderError, error);
  if (!loop.renderer) {
    std::fprintf(stderr, "botyard: the graphics came back, but the renderer cannot start again: %s\n", error.c_str());
    StopInBrowser();
    return EM_TRUE;
  }
  loop.contextLost = false;
  Log::Info("render: the WebGL context is back; the renderer is made again");
  BotyardContextEvent(1);
  return EM_TRUE;
}

bool gStopped = false;  // no frames after this one

// `now` is the animation frame's own time (ms): the display's refresh, steadier than the moment the page
// gets round to the frame.
EM_BOOL Frame(double now, void* arg) {
  if (gStopped) return EM_FALSE;
  auto& loop = *static_cast<BrowserLoop*>(arg);
  const double start = emscripten_get_now();
  const glm::ivec2 drawable = FitCanvas();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(loop.context->Window(), &ww, &wh);
  SDL_Event e;
  // SDL reports the mouse in the window's units scaled from the canvas's size on the page, and fingers as
  // fractions of it: both map onto the drawing buffer whatever its size.
  while (SDL_PollEvent(&e)) loop.input.Handle(e, {ww, wh}, drawable);
  Screen::width = drawable.x;
  Screen::height = drawable.y;

  // The frame clock on its grid (Time::kFrameGrid): frame times that a replay keeps in a few bits each. The
  // clock itself is rounded, not each frame time, so the game keeps the page's pace.
  const int64_t clock = std::llround(now * double(Time::kFrameGrid) / 1000.0);
  int64_t steps = loop.last > 0 ? clock - loop.last : Time::kFrameGrid / 60;
  loop.last = clock;
  // A tab that was in the background must not fast-forward the game.
  steps = std::clamp<int64_t>(steps, 1, Time::kFrameGrid / 10);
  loop.engine.Tick(Time::OnFrameGrid(steps));
  if (loop.run.afterFrame) loop.run.afterFrame();

  // Not drawing keeps the canvas's last finished frame on the page (see platform/sdl: scene loads), and
  // that frame is kept to fade out from.
  const double wall = emscripten_get_now() / 1000.0;
  if (loop.loads.TakeLoad()) {
    loop.fade.SceneLoaded(wall, loop.list);
    return !gStopped;
  }
  if (loop.contextLost) return !gStopped;
  DrawList& frame = loop.fade.ShowsOld(wall) ? loop.fade.KeptFrame() : loop.list;
  if (&frame == &loop.list) SceneBridge::Build(loop.engine, drawable, loop.list);
  const bool veiled = loop.fade.AddVeil(frame, drawable, wall);
  loop.context->BeginFrame();
  loop.renderer->Render(frame);
  if (veiled) frame.ui.pop_back();
  loop.context->EndFrame();
  BotyardFrameDrawn(emscripten_get_now() - start, loop.drawn ? 0 : 1);
  loop.drawn = true;
  return !gStopped;
}

}  // namespace

void StopInBrowser() { gStopped = true; }

int RunInBrowser(Engine& engine, const WindowRun& run) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "botyard: SDL cannot start in this browser (%s)\n", SDL_GetError());
    return 2;
  }
  // Keys go to the page only while the canvas has them, so the browser's own shortcuts keep working.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
  // Heap-held: the loop outlives this call.
  auto* loop = new BrowserLoop(engine, run);
  std::string error;
  FitCanvas();
  loop->context = GlContext::CreateWindow("Botyard", run.size, error);
  if (!loop->context) {
    std::fprintf(stderr, "botyard: this browser gives no WebGL 2 context (%s)\n", error.c_str());
    return 2;
  }
  loop->renderer = GlRenderer::Create(engine.GetContent().Folder(), ReportRenderError, error);
  if (!loop->renderer) {
    std::fprintf(stderr, "botyard: the renderer cannot start: %s\n", error.c_str());
    return 2;
  }
  Haptics::SetBackend(&loop->haptics);
  Clipboard::SetBackend(&loop->clipboard);
  DataFolder::SetProgressListener([] { BotyardProgressStored(); });
  // Web Audio starts suspended; the page resumes it on the first tap, click or key (pre.js).
  loop->mixer = std::make_unique<MixerSound>(engine.GetContent().Folder());
  if (loop->mixer->Open()) Sound::SetBackend(loop->mixer.get());
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, loop, EM_FALSE, OnContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, loop, EM_FALSE, OnContextRestored);
  // The browser's animation frames pace the loop, and their times are its clock. No simulated infinite
  // loop: its exception would run the callers' destructors on its way out (native WebAssembly exceptions do).
  emscripten_request_animation_frame_loop(Frame, loop);
  return 0;
}

}  // namespace botyard
