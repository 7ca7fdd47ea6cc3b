# The browser build's libraries, built once by scripts/web-deps into build/web-deps/prefix (static, linked by
# path), as the targets the desktop's packages give: the folders' CMake is the same for both builds.
# Debian's emscripten has a frozen cache and no ports, so none of them comes from -sUSE_SDL=2.
set(BOTYARD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "libraries built by scripts/web-deps")
if(NOT EXISTS "${BOTYARD_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${BOTYARD_WEB_DEPS}: run scripts/web-deps (make web does)")
endif()
function(botyard_web_library name)  # ARGN: its static libraries under lib/ (without lib and .a), in link order
  list(TRANSFORM ARGN REPLACE "(.+)" "${BOTYARD_WEB_DEPS}/lib/lib\\1.a")
  add_library(${name} INTERFACE IMPORTED)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
botyard_web_library(SDL2::SDL2 SDL2)
# SDL2's headers as plain include folders: they must come before the emscripten sysroot's SDL 1 headers, which
# a system folder would follow.
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_NO_SYSTEM ON
  INTERFACE_INCLUDE_DIRECTORIES "${BOTYARD_WEB_DEPS}/include/SDL2;${BOTYARD_WEB_DEPS}/include")
botyard_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf harfbuzz freetype)
botyard_web_library(SDL2_image::SDL2_image SDL2_image)
botyard_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
foreach(part SDL2_ttf SDL2_image SDL2_mixer)
  target_link_libraries(${part}::${part} INTERFACE SDL2::SDL2)
endforeach()
botyard_web_library(Bullet::Bullet BulletDynamics BulletCollision LinearMath)
target_include_directories(Bullet::Bullet INTERFACE ${BOTYARD_WEB_DEPS}/include/bullet)
# The header-only libraries are the desktop's own (host-include links to them).
foreach(header glm nlohmann_json CLI11)
  add_library(${header}::${header} INTERFACE IMPORTED)
  target_include_directories(${header}::${header} INTERFACE ${BOTYARD_WEB_DEPS}/host-include)
endforeach()
# Our libraries link as whole archives (component types register themselves from static initialisers); CMake
# knows no such link for this platform, and emscripten's linker takes the GNU flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
