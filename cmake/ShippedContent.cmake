# The content a player gets, installed (cmake/Install.cmake) or packed for the browser (platform/web): the
# content folder without what only the tests load (the test scenes, their level and templates) and without
# the folders' READMEs, which are for the game's developers. One filter for both, checked by
# tests/install/moved_install.sh on the installed tree.
set(BOTYARD_TEST_CONTENT "^scenes/test_[^/]*$" "^levels/TestCoreLevel[.]json$" "^templates/test[^/]*/" "(^|/)README[.]md$")
function(botyard_shipped_content out)  # sets out to the shipped files, relative to the content folder
  file(GLOB_RECURSE files RELATIVE ${BOTYARD_CONTENT_DIR} CONFIGURE_DEPENDS ${BOTYARD_CONTENT_DIR}/*)
  foreach(test ${BOTYARD_TEST_CONTENT})
    list(FILTER files EXCLUDE REGEX "${test}")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
