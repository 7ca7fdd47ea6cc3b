// The offscreen half of GlContext: a context with no window and no display, through EGL where the build has it
// (BOTYARD_HAVE_EGL, see cmake/EglOption.cmake). Without EGL an offscreen context cannot be made, and says so.
#include "platform/sdl/GlContext.h"

#ifdef BOTYARD_HAVE_EGL

#include <cstdio>
#include <cstring>
#include <vector>

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace botyard {

namespace {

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

}  // namespace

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
  if (!context->CreateFramebuffers(size, samples, error)) return nullptr;
  return context;
}

void GlContext::ReleaseOffscreen() {
  if (eglDisplay_ == nullptr) return;
  if (eglContext_ != nullptr && MakeCurrent()) DeleteFramebuffers();
  eglMakeCurrent(eglDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (eglSurface_ != nullptr) eglDestroySurface(eglDisplay_, eglSurface_);
  if (eglContext_ != nullptr) eglDestroyContext(eglDisplay_, eglContext_);
  // The display is shared by every context of the process (EGL displays are per platform, not per call),
  // so it is left initialised for the next one.
}

bool GlContext::MakeOffscreenCurrent() {
  return eglMakeCurrent(eglDisplay_, eglSurface_, eglSurface_, eglContext_) == EGL_TRUE;
}

}  // namespace botyard

#else  // no EGL

namespace botyard {

std::unique_ptr<GlContext> GlContext::CreateOffscreen(glm::ivec2, int, std::string& error, Api) {
  error = "offscreen rendering is not available: this build has no EGL (headless screenshots need it; "
          "a window can still take them)";
  return nullptr;
}

void GlContext::ReleaseOffscreen() {}

bool GlContext::MakeOffscreenCurrent() { return false; }

}  // namespace botyard

#endif
