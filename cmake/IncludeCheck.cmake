# Refuses an include that climbs out of its folder ("../") or names an absolute path: either would reach a
# folder past the include roots that enforce the layering. Run with -DSOURCE_DIR=<source root>; -DFOLDERS=
# a ;-list of folders below it to check instead of every source folder (the check's own test).
if(NOT FOLDERS)
  set(FOLDERS platform flow screens movement grid chests autoplay levelgen app tests bench fuzz tools)
endif()
set(globs)
foreach(folder ${FOLDERS})
  list(APPEND globs ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE files ${globs})
# The check's own test fixture holds such includes on purpose.
if(NOT CHECK_FIXTURES)
  list(FILTER files EXCLUDE REGEX "/tests/layering/fixture/")
endif()
set(bad 0)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./|[^\">]*/\\.\\./|/)")
  foreach(line ${lines})
    file(RELATIVE_PATH where ${SOURCE_DIR} ${file})
    message("${where}: include outside its folder's roots: ${line}")
    math(EXPR bad "${bad} + 1")
  endforeach()
endforeach()
if(bad GREATER 0)
  message(FATAL_ERROR "${bad} include(s) climb out of their folder; name the header from the source root "
    "(\"grid/H_hook.h\"), within what the folder may use.")
endif()
