#include "platform/sdl/GlContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace botyard {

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
  // Best first: desktop core multisampled, then without, then the same on OpenGL ES.
  std::vector<Attempt> attempts;
  for (int profile : {int(SDL_GL_CONTEXT_PROFILE_CORE), int(SDL_GL_CONTEXT_PROFILE_ES)}) {
    const int major = 3, minor = profile == SDL_GL_CONTEXT_PROFILE_CORE ? 3 : 0;
    if (samples > 1) attempts.push_back({profile, major, minor, samples});
    attempts.push_back({profile, major, minor, 0});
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
                                          size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
    int granted = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &granted);
    context->samples_ = granted;
    break;
  }
  if (context->window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  error.clear();
  // Adaptive vsync first: it tears a late frame instead of halving the rate.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  return context;
}

GlContext::~GlContext() {
  if (window_ != nullptr) {
    SDL_GL_MakeCurrent(window_, sdlContext_);
    SDL_GL_DeleteContext(sdlContext_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  ReleaseOffscreen();
}

bool GlContext::MakeCurrent() {
  if (window_ != nullptr) return SDL_GL_MakeCurrent(window_, sdlContext_) == 0;
  return MakeOffscreenCurrent();
}

bool GlContext::CreateFramebuffers(glm::ivec2 size, int samples, std::string& error) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = samples > 1 ? std::min(samples, int(maxSamples)) : 0;
  size_ = size;

  // Multisampled: draw into a multisampled framebuffer and resolve into a plain one for reading. Without
  // multisampling the readable framebuffer is drawn into directly, which saves a full-screen copy.
  auto makeFramebuffer = [&](int withSamples, unsigned& fbo, unsigned& colour, unsigned* depth) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, withSamples, GL_RGBA8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (depth != nullptr) {
      // No stencil: nothing draws with it, and a software rasteriser clears plain depth faster.
      glGenRenderbuffers(1, depth);
      glBindRenderbuffer(GL_RENDERBUFFER, *depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, withSamples, GL_DEPTH_COMPONENT24, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };

  if (samples > 0) {
    // A driver may list sample counts that a given format does not take: then fall back to none.
    if (makeFramebuffer(0, resolveFbo_, resolveColour_, nullptr) &&
        makeFramebuffer(samples, drawFbo_, drawColour_, &drawDepth_)) {
      samples_ = samples;
      return true;
    }
    DeleteFramebuffers();
  }
  if (makeFramebuffer(0, resolveFbo_, resolveColour_, &drawDepth_)) {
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

void GlContext::BeginFrame() {
  // Another context (a window beside an offscreen one) may have been current since the last frame.
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, window_ != nullptr ? 0 : drawFbo_);
  const glm::ivec2 size = DrawableSize();
  glViewport(0, 0, size.x, size.y);
}

void GlContext::EndFrame() {
  if (window_ != nullptr) {
    SDL_GL_SwapWindow(window_);
    return;
  }
  if (drawFbo_ != resolveFbo_) {
    // Multisampled renderbuffers cannot be read back; the blit resolves them.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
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
