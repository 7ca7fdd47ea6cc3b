# Every header compiles on its own: a generated source per header that includes just it, compiled inside the
# include root of the header's folder (so that the header keeps to the layering too) with its folder's
# libraries. A header that leans on what its includers happened to include before it fails here, not in the
# next file that includes it first. All of them: the target botyard_headers_alone (the test
# headers.compile_alone builds it).
add_custom_target(botyard_headers_alone)
function(botyard_headers_alone folder root)  # ARGN: the libraries the folder's sources compile with
  file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(FILTER headers EXCLUDE REGEX "^tests/layering/fixture/")  # climbs out of its folder on purpose
  set(sources)
  foreach(header ${headers})
    set(source ${CMAKE_BINARY_DIR}/headers-alone/${header}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"@header@\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()
  string(MAKE_C_IDENTIFIER ${folder} id)
  add_library(headers_alone_${id} OBJECT EXCLUDE_FROM_ALL ${sources})
  target_include_directories(headers_alone_${id} PRIVATE ${root})
  target_link_libraries(headers_alone_${id} PRIVATE ${ARGN})
  add_dependencies(botyard_headers_alone headers_alone_${id})
endfunction()
