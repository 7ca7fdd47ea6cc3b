# Bullet as an imported target, Bullet::Bullet. Debian's Bullet ships no targets of its own (its config file
# gives paths relative to an unknown root), so CMake's FindBullet module finds the files and this wraps them.
# An imported target's include folders are system folders: Bullet's own headers do not warn in our build.
find_package(Bullet REQUIRED)
if(NOT TARGET Bullet::Bullet)
  add_library(Bullet::Bullet INTERFACE IMPORTED)
  target_include_directories(Bullet::Bullet INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(Bullet::Bullet INTERFACE ${BULLET_LIBRARIES})
endif()
