#include "platform/sdl/GlContext.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#ifdef BOTYARD_OFFSCREEN_EGL  // GlContext.h
#include <epoxy/egl.h>
#endif

#include "platform/sdl/Gl.h"

namespace botyard {

namespace {

#ifdef BOTYARD_OFFSCREEN_EGL
bool HasExtension(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
    bool startsWord = p == list || p[-1] == ' ';
    bool endsWord = p[length] == ' ' || p[length] == '\0';
    if (startsWord && endsWord) return true;
  }
  return false;
}

std::string EglErrorText(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// Mesa's surfaceless platform needs neither X11 nor Wayland nor a GPU; the default display is the fallback
// for drivers without it.
EGLDisplay OpenDisplay(std::string& error) {
  // libepoxy loads libEGL only when first asked, and stops the process when it is not there: ask first.
  if (!epoxy_has_egl()) {
    error = "offscreen rendering is not available: no EGL library (libEGL.so.1) on this system";
    return EGL_NO_DISPLAY;
  }
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
      HasExtension(clientExtensions, "EGL_EXT_platform_base")) {
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  }
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
  error = EglErrorText("opening an EGL display");
  return EGL_NO_DISPLAY;
}

struct EglApi {
  EGLenum api;
  EGLint renderableBit;
  std::vector<EGLint> contextAttributes;
};

const EglApi kDesktopCore{EGL_OPENGL_API,
                          EGL_OPENGL_BIT,
                          {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE}};
const EglApi kGles3{EGL_OPENGL_ES_API,
                    EGL_OPENGL_ES3_BIT,
                    {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE}};
#endif  // BOTYARD_OFFSCREEN_EGL

// Software rasterisers (Mesa's llvmpipe and softpipe, SwiftShader) pay for every sample on the CPU: there
// multisampling multiplies the cost of a frame (an empty 1080x1920 frame goes from 2.5 ms to 17 ms), so they draw
// single-sampled. Real GPUs keep the samples asked for.
bool SoftwareRasteriser(const char* renderer) {
  if (renderer == nullptr) return false;
  std::string name(renderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer"})
    if (name.find(software) != std::string::npos) return true;
  return false;
}

// The samples to draw with on the current context.
[[maybe_unused]] int SamplesOnThisRenderer(int requested) {
  if (requested <= 1 || SoftwareRasteriser(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) return 0;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  return most > 1 ? std::min(requested, int(most)) : 0;
}

// A framebuffer with a colour and (when `depth` is given) a depth renderbuffer of `samples` samples (0: plain).
bool MakeFramebuffer(glm::ivec2 size, int samples, unsigned& fbo, unsigned& colour, unsigned* depth) {
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  if (depth != nullptr) {
    // No stencil: nothing draws with it, and a software rasteriser clears plain depth faster.
    glGenRenderbuffers(1, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, *depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool GlContext::IsSoftwareRasteriser(const std::string& renderer) { return SoftwareRasteriser(renderer.c_str()); }

#ifdef BOTYARD_OFFSCREEN_EGL
std::unique_ptr<GlContext> GlContext::CreateOffscreen(glm::ivec2 size, int samples, std::string& error, Api wanted) {
  if (size.x < 1 || size.y < 1) {
    error = "offscreen framebuffer size must be positive";
    return nullptr;
  }
  std::unique_ptr<GlContext> context(new GlContext());
  EGLDisplay display = OpenDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  context->eglDisplay_ = display;
  const bool surfaceless = HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");

  for (const EglApi* api : {&kDesktopCore, &kGles3}) {
    if (wanted == Api::EsOnly && api == &kDesktopCore) continue;
    if (!eglBindAPI(api->api)) continue;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, api->renderableBit,
                                       EGL_SURFACE_TYPE,    surfaceless ? 0 : EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,        8,
                                       EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) continue;
    EGLContext egl = eglCreateContext(display, config, EGL_NO_CONTEXT, api->contextAttributes.data());
    if (egl == EGL_NO_CONTEXT) continue;
    context->eglContext_ = egl;
    context->gles_ = api->api == EGL_OPENGL_ES_API;
    if (!surfaceless) {
      // Without surfaceless contexts a context must be current on some surface; the frame itself still goes
      // to our framebuffer object.
      const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
      context->eglSurface_ = eglCreatePbufferSurface(display, config, pbufferAttributes);
      if (context->eglSurface_ == EGL_NO_SURFACE) {
        error = EglErrorText("creating a pbuffer surface");
        return nullptr;
      }
    }
    break;
  }
  if (context->eglContext_ == nullptr) {
    error = EglErrorText("creating an OpenGL 3.3 core or OpenGL ES 3.0 context");
    return nullptr;
  }
  if (!context->MakeCurrent()) {
    error = EglErrorText("making the EGL context current");
    return nullptr;
  }
  if (!context->CreateFramebuffers(size, SamplesOnThisRenderer(samples), error)) return nullptr;
  return context;
}
#else
std::unique_ptr<GlContext> GlContext::CreateOffscreen(glm::ivec2, int, std::string& error, Api) {
#ifdef __EMSCRIPTEN__
  error = "no offscreen frames in the browser: the page's canvas is the only OpenGL ES context";
#else
  error = "offscreen rendering is not available: this build has no EGL (headless screenshots need it; "
          "a window can still take them)";
#endif
  return nullptr;
}
#endif

std::unique_ptr<GlContext> GlContext::CreateWindow(const std::string& title, glm::ivec2 size, std::string& error,
                                                   int samples) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<GlContext> context(new GlContext());
  struct Attempt {
    int profile, major, minor, samples;
  };
  // Desktop core first, then OpenGL ES. The window itself is single-sampled: which renderer we get, and so
  // whether to multisample at all, is only known once its context exists (multisampling then goes through a
  // framebuffer of our own, resolved into the window's at the end of each frame).
  std::vector<Attempt> attempts;
#ifdef __EMSCRIPTEN__
  // WebGL 2 is OpenGL ES 3.0; the canvas is sized by the web front end, not by the window.
  const auto profiles = {int(SDL_GL_CONTEXT_PROFILE_ES)};
  const Uint32 flags = SDL_WINDOW_OPENGL;
#else
  const auto profiles = {int(SDL_GL_CONTEXT_PROFILE_CORE), int(SDL_GL_CONTEXT_PROFILE_ES)};
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  for (int profile : profiles) {
#ifdef __EMSCRIPTEN__
    // The browser multisamples the canvas itself (WebGL's antialias), chosen before any renderer is known;
    // resolving a framebuffer of our own into the canvas would need formats WebGL does not promise.
    if (samples > 1) attempts.push_back({profile, 3, 0, samples});
#endif
    attempts.push_back({profile, 3, profile == SDL_GL_CONTEXT_PROFILE_CORE ? 3 : 0, 0});
  }
  for (const Attempt& attempt : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                          size.y, flags);
    if (window == nullptr) {
      error = std::string("creating the window: ") + SDL_GetError();
      continue;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (gl == nullptr) {
      error = std::string("creating the OpenGL context: ") + SDL_GetError();
      SDL_DestroyWindow(window);
      continue;
    }
    context->window_ = window;
    context->sdlContext_ = gl;
    context->gles_ = attempt.profile == SDL_GL_CONTEXT_PROFILE_ES;
#ifdef __EMSCRIPTEN__
    context->windowSamples_ = 0;
    context->samples_ = attempt.samples;
#else
    context->windowSamples_ = context->samples_ = SamplesOnThisRenderer(samples);
#endif
    break;
  }
  if (context->window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  error.clear();
#ifndef __EMSCRIPTEN__
  // Adaptive vsync first: it tears a late frame instead of halving the rate. (The browser paces frames by
  // its animation frames.)
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
#endif
  return context;
}

GlContext::~GlContext() {
  if (window_ != nullptr) {
    SDL_GL_MakeCurrent(window_, sdlContext_);
    DeleteFramebuffers();
    SDL_GL_DeleteContext(sdlContext_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
#ifdef BOTYARD_OFFSCREEN_EGL
  if (eglDisplay_ == nullptr) return;
  if (eglContext_ != nullptr && MakeCurrent()) DeleteFramebuffers();
  eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (eglSurface_ != nullptr) eglDestroySurface(eglDisplay_, eglSurface_);
  if (eglContext_ != nullptr) eglDestroyContext(eglDisplay_, eglContext_);
  // The display is shared by every context of the process (EGL displays are per platform, not per call),
  // so it is left initialised for the next one.
#endif
}

bool GlContext::MakeCurrent() {
  if (window_ != nullptr) return SDL_GL_MakeCurrent(window_, sdlContext_) == 0;
#ifdef BOTYARD_OFFSCREEN_EGL
  return eglMakeCurrent(eglDisplay_, eglSurface_, eglSurface_, eglContext_) == EGL_TRUE;
#else
  return false;
#endif
}

bool GlContext::CreateFramebuffers(glm::ivec2 size, int samples, std::string& error) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = samples > 1 ? std::min(samples, int(maxSamples)) : 0;
  size_ = size;

  // Multisampled: draw into a multisampled framebuffer and resolve into a plain one for reading. Without
  // multisampling the readable framebuffer is drawn into directly, which saves a full-screen copy.
  if (samples > 0) {
    // A driver may list sample counts that a given format does not take: then fall back to none.
    if (MakeFramebuffer(size, 0, resolveFbo_, resolveColour_, nullptr) &&
        MakeFramebuffer(size, samples, drawFbo_, drawColour_, &drawDepth_)) {
      samples_ = samples;
      return true;
    }
    DeleteFramebuffers();
  }
  if (MakeFramebuffer(size, 0, resolveFbo_, resolveColour_, &drawDepth_)) {
    drawFbo_ = resolveFbo_;
    samples_ = 0;
    return true;
  }
  DeleteFramebuffers();
  error = "no complete framebuffer of " + std::to_string(size.x) + "x" + std::to_string(size.y) + " pixels";
  return false;
}

void GlContext::DeleteFramebuffers() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (drawFbo_ == resolveFbo_) drawFbo_ = 0;
  for (unsigned* fbo : {&drawFbo_, &resolveFbo_}) {
    if (*fbo != 0) glDeleteFramebuffers(1, fbo);
    *fbo = 0;
  }
  for (unsigned* rb : {&drawColour_, &drawDepth_, &resolveColour_}) {
    if (*rb != 0) glDeleteRenderbuffers(1, rb);
    *rb = 0;
  }
}

bool GlContext::Resize(glm::ivec2 size, std::string& error) {
  if (!Offscreen()) {
    error = "a window's size follows the window";
    return false;
  }
  if (size.x < 1 || size.y < 1) {
    error = "offscreen framebuffer size must be positive";
    return false;
  }
  if (size == size_) return true;
  if (!MakeCurrent()) {
    error = "the context cannot be made current";
    return false;
  }
  const int samples = samples_;
  DeleteFramebuffers();
  return CreateFramebuffers(size, samples, error);
}

glm::ivec2 GlContext::DrawableSize() const {
  if (window_ == nullptr) return size_;
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void GlContext::Lost() {
  DeleteFramebuffers();
  size_ = glm::ivec2{0};
}

void GlContext::FollowWindowSize(glm::ivec2 size) {
  if (windowSamples_ == 0 || size == size_ || size.x < 1 || size.y < 1) return;
  DeleteFramebuffers();
  size_ = size;
  if (MakeFramebuffer(size, windowSamples_, drawFbo_, drawColour_, &drawDepth_)) return;
  // A driver may list sample counts that a given format does not take: then the window draws single-sampled.
  DeleteFramebuffers();
  windowSamples_ = samples_ = 0;
}

void GlContext::BeginFrame() {
  // Another context (a window beside an offscreen one) may have been current since the last frame.
  MakeCurrent();
  const glm::ivec2 size = DrawableSize();
  if (window_ != nullptr) FollowWindowSize(size);
  resolved_ = false;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);  // a window without multisampling draws into its own (0)
  glViewport(0, 0, size.x, size.y);
}

void GlContext::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  const unsigned shown = window_ != nullptr ? 0 : resolveFbo_;
  if (drawFbo_ != shown) {
    // Multisampled renderbuffers can be neither shown nor read back; the blit resolves them.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shown);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shown);
}

void GlContext::EndFrame() {
  Resolve();
  if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

std::string GlContext::Describe() const {
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  std::string where = window_ != nullptr ? "window" : "offscreen EGL";
  return text(GL_VERSION) + ", " + text(GL_RENDERER) + ", " + std::to_string(samples_) + "x MSAA, " + where;
}

}  // namespace botyard
