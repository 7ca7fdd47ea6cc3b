# EGL draws frames with no display at all: headless screenshots and the renderer's tests. It is there on
# Linux with Mesa, not on every platform. BOTYARD_EGL=AUTO uses it when found, ON requires it, OFF leaves it
# out; without it the game still runs in a window and headless, and --screenshot in a headless run says
# that this build cannot render offscreen. Sets BOTYARD_HAVE_EGL and, when true, PkgConfig::EGL.
set(BOTYARD_HAVE_EGL OFF)
if(NOT BOTYARD_EGL STREQUAL "OFF")
  pkg_get_variable(epoxy_has_egl epoxy epoxy_has_egl)
  if(BOTYARD_EGL STREQUAL "ON")
    pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  else()
    pkg_check_modules(EGL QUIET IMPORTED_TARGET egl)
  endif()
  if(EGL_FOUND AND epoxy_has_egl STREQUAL "1")
    set(BOTYARD_HAVE_EGL ON)
  elseif(BOTYARD_EGL STREQUAL "ON")
    message(FATAL_ERROR "BOTYARD_EGL=ON, but libepoxy was built without EGL")
  endif()
endif()
if(BOTYARD_HAVE_EGL)
  message(STATUS "Headless screenshots: through EGL ${EGL_VERSION}")
else()
  message(STATUS "Headless screenshots: not available (no EGL; BOTYARD_EGL=${BOTYARD_EGL}); "
                 "the game runs in a window and headless without them")
endif()
