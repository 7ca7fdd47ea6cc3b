# The site of the browser build, made from the game linked with the web front end: the page, its manifest and
# worker, and the program, content and icons under hashed names. Included by the top-level project after the
# game's target, under emscripten only.
set(web_dir ${CMAKE_CURRENT_LIST_DIR})
set(BOTYARD_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "the folder the page is written to")
set(BOTYARD_NATIVE "${CMAKE_SOURCE_DIR}/build/release/botyard" CACHE FILEPATH
  "the desktop game, which draws the icons")

# The shipped content (cmake/ShippedContent.cmake), copied into the build tree, packed into botyard.data and
# mounted at /content.
set(staged ${CMAKE_BINARY_DIR}/shipped-content)
botyard_shipped_content(shipped)
set(shipped_list ${CMAKE_BINARY_DIR}/shipped-content.txt)
file(CONFIGURE OUTPUT ${shipped_list} CONTENT "${shipped}" @ONLY)  # rewritten only when the list changes
list(TRANSFORM shipped PREPEND ${BOTYARD_CONTENT_DIR}/ OUTPUT_VARIABLE shipped_files)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/shipped-content.stamp
  COMMAND ${CMAKE_COMMAND} -DFROM=${BOTYARD_CONTENT_DIR} -DTO=${staged} -DLIST=${shipped_list}
          -P ${web_dir}/StageContent.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/shipped-content.stamp
  DEPENDS ${shipped_files} ${shipped_list} ${web_dir}/StageContent.cmake
  COMMENT "Copying the shipped content")
add_custom_target(botyard_web_content DEPENDS ${CMAKE_BINARY_DIR}/shipped-content.stamp)
add_dependencies(botyard botyard_web_content)

# Linked here; the site in BOTYARD_WEB_OUT is made from it (hashed names, see the end of this file).
set(BOTYARD_WEB_LINKED "${CMAKE_BINARY_DIR}/linked")
set_target_properties(botyard PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${BOTYARD_WEB_LINKED}" SUFFIX ".js")
target_link_options(botyard PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB
  -sEXPORTED_RUNTIME_METHODS=FS
  --js-library ${web_dir}/library.js
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=botyard_sdl_support
  -lidbfs.js
  --pre-js ${web_dir}/pre.js
  --preload-file ${staged}@/content
  # In place of the whole font, the one cut down to the game's glyphs (below).
  "--exclude-file=*/fonts/DejaVuSans-Bold.ttf"
  # (SHELL: keeps the second --preload-file from being folded into the first as a repeated option.)
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf@/content/fonts/DejaVuSans-Bold.ttf")
# The link packs the content, so a changed content file links again.
set_property(TARGET botyard APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js
  ${web_dir}/library.js ${CMAKE_BINARY_DIR}/shipped-content.stamp ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)

# The browser's font: the game's font cut down to the glyphs it can show (font_subset.py says which), with
# fontTools' subsetter. Without fontTools the build stops here rather than ship the whole font.
set(BOTYARD_FONT_PYTHON "")
foreach(candidate python3 /usr/bin/python3)
  execute_process(COMMAND ${candidate} -c "import fontTools.subset" RESULT_VARIABLE found OUTPUT_QUIET ERROR_QUIET)
  if(found EQUAL 0)
    set(BOTYARD_FONT_PYTHON ${candidate})
    break()
  endif()
endforeach()
if(NOT BOTYARD_FONT_PYTHON)
  message(FATAL_ERROR "no python3 with fontTools to cut the browser's font down to the game's glyphs: install the "
                      "Debian package python3-fonttools (scripts/bootstrap --web does)")
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf
  COMMAND ${BOTYARD_FONT_PYTHON} ${web_dir}/font_subset.py ${BOTYARD_CONTENT_DIR}
          ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf
  DEPENDS ${web_dir}/font_subset.py ${shipped_files}
  COMMENT "Cutting the font down to the game's glyphs")
add_custom_target(botyard_font DEPENDS ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
add_dependencies(botyard botyard_font)

# The icons, drawn by the desktop game from the robot and rig templates.
set(BOTYARD_ICONS "${CMAKE_BINARY_DIR}/icons")
if(NOT EXISTS "${BOTYARD_NATIVE}")
  message(FATAL_ERROR "no desktop game at ${BOTYARD_NATIVE} to draw the page's icons: build it first (make web does)")
endif()
set(icons ${BOTYARD_ICONS}/icon-192.png ${BOTYARD_ICONS}/icon-512.png ${BOTYARD_ICONS}/maskable-192.png
  ${BOTYARD_ICONS}/maskable-512.png)
add_custom_command(OUTPUT ${icons}
  COMMAND python3 ${web_dir}/icons.py ${BOTYARD_NATIVE} ${BOTYARD_CONTENT_DIR} ${BOTYARD_ICONS}
  DEPENDS ${web_dir}/icons.py ${BOTYARD_NATIVE} ${BOTYARD_CONTENT_DIR}/templates/robots/RobotBlue.json
          ${BOTYARD_CONTENT_DIR}/templates/rig/Rig.json
  COMMENT "Drawing the page's icons")

# The site: the page, its manifest and worker, and the program, content and icons under hashed names, each
# with its .br and .gz; made again whenever the program or the page changes.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND python3 ${web_dir}/package.py --link ${BOTYARD_WEB_LINKED}
          --page ${web_dir}/index.html --worker ${web_dir}/sw.js
          --icons ${BOTYARD_ICONS} --out ${BOTYARD_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS botyard ${web_dir}/package.py ${web_dir}/index.html
          ${web_dir}/sw.js ${icons}
  COMMENT "Making the site in ${BOTYARD_WEB_OUT}")
add_custom_target(botyard_site ALL DEPENDS ${web_dir}/index.html ${CMAKE_BINARY_DIR}/site.stamp)
