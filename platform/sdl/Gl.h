#pragma once
// OpenGL for the renderer: libepoxy on the desktop, which resolves desktop GL 3.3 core or OpenGL ES 3.0 at
// run time; in the browser, WebGL 2, which is OpenGL ES 3.0, through emscripten's own headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace botyard {

// True on desktop OpenGL, false on OpenGL ES (and WebGL).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace botyard
