#pragma once
// An OpenGL context to draw frames into: offscreen through EGL with no display at all (headless runs,
// screenshots, tests; only in a build with EGL), or an SDL2 window. Desktop GL 3.3 core is preferred, OpenGL ES 3.0 taken when that is
// all there is; the renderer's shaders run on both.
//
// A frame is BeginFrame (makes the context current and binds the frame's framebuffer), drawing, EndFrame (offscreen: resolves multisampling
// and leaves the finished frame bound for reading; window: swaps buffers).
// Destroy every GL object (the renderer) while the context is current, before the context itself.
#include <memory>
#include <string>

#include <glm/glm.hpp>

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
  // refuses it. On a software rasteriser a multisampled window costs about 0.15 s more to open.
  static std::unique_ptr<GlContext> CreateWindow(const std::string& title, glm::ivec2 size, std::string& error,
                                                 int samples = 4);

  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool MakeCurrent();
  void BeginFrame();
  void EndFrame();

  // Pixels to draw into: the framebuffer's size offscreen, the window's drawable size (which follows
  // resizes and high-DPI scaling) otherwise.
  glm::ivec2 DrawableSize() const;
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
  // The offscreen context's own part (GlContextOffscreen.cpp): EGL, or nothing in a build without it.
  void ReleaseOffscreen();
  bool MakeOffscreenCurrent();
  void DeleteFramebuffers();

  // EGL handles are plain pointers; kept untyped here so that this header needs no EGL.
  void* eglDisplay_ = nullptr;
  void* eglContext_ = nullptr;
  void* eglSurface_ = nullptr;

  SDL_Window* window_ = nullptr;
  void* sdlContext_ = nullptr;

  bool gles_ = false;
  int samples_ = 0;
  glm::ivec2 size_{0};
  unsigned drawFbo_ = 0, drawColour_ = 0, drawDepth_ = 0;
  unsigned resolveFbo_ = 0, resolveColour_ = 0;
};

}  // namespace botyard
