# `cmake --install` and CPack: the game and its content, laid out so that the game finds its content
# relative to its executable (bin/botyard, share/botyard/content), wherever the tree is unpacked or moved.
#   cmake --install build/release --prefix DIR        (make install PREFIX=DIR)
#   cpack --config build/release/CPackConfig.cmake    (make package: a .tar.gz, and a .deb on Debian)
install(TARGETS botyard RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
botyard_shipped_content(shipped)
foreach(file ${shipped})
  cmake_path(GET file PARENT_PATH folder)
  install(FILES content/${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/botyard/content/${folder})
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME botyard)
set(CPACK_PACKAGE_VENDOR "Botyard")
set(CPACK_PACKAGE_CONTACT "Botyard developers <botyard@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY botyard)
set(CPACK_PACKAGE_FILE_NAME "botyard-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  list(APPEND CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # The shared libraries the game links (SDL2 and its parts, Bullet, epoxy, EGL) become the package's
  # dependencies.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # libepoxy loads libEGL and Mesa's drivers at run time: no library dependency names them. Without them the
  # game still runs; only headless screenshots are refused.
  if(BOTYARD_HAVE_EGL)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl1, libegl-mesa0, libgl1-mesa-dri")
  else()
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
  endif()
endif()
include(CPack)
