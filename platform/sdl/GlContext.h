#pragma once
// An OpenGL context to draw frames into: offscreen through EGL with no display at all (headless runs,
// screenshots, tests; only in a build with EGL), or an SDL2 window. Desktop GL 3.3 core is preferred, OpenGL ES 3.0 taken when that is
// all there is; the renderer's shaders run on both.
//
// A frame is BeginFrame (makes the context current and binds the frame's framebuffer), drawing, EndFrame
// (resolves multisampling; offscreen it leaves the finished frame bound for reading, a window swaps buffers).
// Destroy every GL object (the renderer) while the context is current, before the context itself.
#include <memory>
#include <string>

#include <glm/glm.hpp>

// Offscreen contexts come from EGL: in a desktop build that has it (BOTYARD_HAVE_EGL, cmake/EglOption.cmake,
// given to every user of botyard_sdl), never in the browser.
#if defined(BOTYARD_HAVE_EGL) && !defined(__EMSCRIPTEN__)
#define BOTYARD_OFFSCREEN_EGL 1
#endif

struct SDL_Window;

namespace botyard {

class GlContext {
 public:
  // Which OpenGL to ask for: desktop 3.3 core with OpenGL ES 3.0 as the fallback, or ES 3.0 only (what a
  // phone or browser would give us; the tests use it to keep the renderer honest about that).
  enum class Api { DesktopOrEs, EsOnly };

  // A context with no window and no display, drawing into a framebuffer of `size` pixels, with up to
  // `samples` samples per pixel (fewer when the driver has fewer; 0 or 1 for none). Nothing on failure,
  // with `error` set.
  static std::unique_ptr<GlContext> CreateOffscreen(glm::ivec2 size, int samples, std::string& error,
                                                    Api api = Api::DesktopOrEs);
  // A resizable SDL2 window with vsync and `samples` (4 by default) multisampling, none when the driver
  // refuses it.
  //
  // Both draw single-sampled on a software rasteriser, whatever `samples` says: there every sample costs CPU
  // time (GL_RENDERER decides; see IsSoftwareRasteriser).
  static std::unique_ptr<GlContext> CreateWindow(const std::string& title, glm::ivec2 size, std::string& error,
                                                 int samples = 4);

  // Mesa's llvmpipe and softpipe, SwiftShader: the names GL_RENDERER gives for rasterising on the CPU.
  static bool IsSoftwareRasteriser(const std::string& renderer);

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool MakeCurrent();
  void BeginFrame();
  // The frame drawn so far, resolved into what is shown and bound for reading back (a screenshot of a window
  // before it swaps). EndFrame does it too; once a frame.
  void Resolve();
  void EndFrame();

  // Pixels to draw into: the framebuffer's size offscreen, the window's drawable size (which follows
  // resizes and high-DPI scaling) otherwise.
  glm::ivec2 DrawableSize() const;
  // The context was lost with every object in it (a browser's WebGL context): the framebuffers of its own
  // are dropped and made again on the next frame, once the context is back.
  void Lost();
  // Offscreen only: a new framebuffer size. False with `error` set when the framebuffer cannot be made.
  bool Resize(glm::ivec2 size, std::string& error);

  bool Offscreen() const { return window_ == nullptr; }
  bool Gles() const { return gles_; }
  int Samples() const { return samples_; }
  SDL_Window* Window() const { return window_; }
  // "OpenGL 3.3 (Core Profile) Mesa ..., llvmpipe ..., 4x MSAA" for logs and benches.
  std::string Describe() const;

 private:
  GlContext() = default;
  bool CreateFramebuffers(glm::ivec2 size, int samples, std::string& error);
  void DeleteFramebuffers();
  // A window that multisamples draws into a framebuffer of its drawable size, made again when that changes.
  void FollowWindowSize(glm::ivec2 size);

#ifdef BOTYARD_OFFSCREEN_EGL
  // EGL handles are plain pointers; kept untyped here so that this header needs no EGL.
  void* eglDisplay_ = nullptr;
  void* eglContext_ = nullptr;
  void* eglSurface_ = nullptr;
#endif

  SDL_Window* window_ = nullptr;
  void* sdlContext_ = nullptr;

  bool gles_ = false;
  int samples_ = 0;
  int windowSamples_ = 0;  // what a window multisamples with, once its framebuffer is made
  bool resolved_ = false;  // this frame's Resolve has run
  glm::ivec2 size_{0};
  unsigned drawFbo_ = 0, drawColour_ = 0, drawDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColour_ = 0;
};

}  // namespace botyard
