# Copies the shipped content (the files named in LIST, relative to FROM) into TO, which holds nothing else.
#   cmake -DFROM=content -DTO=DIR -DLIST=FILE -P StageContent.cmake
file(READ ${LIST} files)
file(REMOVE_RECURSE ${TO})
foreach(file ${files})
  cmake_path(GET file PARENT_PATH folder)
  file(COPY ${FROM}/${file} DESTINATION ${TO}/${folder})
endforeach()
