#include "platform/sdl/DesktopFolders.h"

#include <SDL.h>

#include <cstdlib>

namespace botyard {

namespace {
// Takes an SDL-allocated path, frees it, and drops the trailing separator SDL puts on folders.
std::string Take(char* path) {
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}
}  // namespace

std::string DesktopFolders::Executable() {
#ifdef __EMSCRIPTEN__
  return "/";  // the page's files (its content at /content) are mounted at the browser file system's root
#else
  return Take(SDL_GetBasePath());
#endif
}

std::string DesktopFolders::PlayerData(std::string* error) {
#ifdef __EMSCRIPTEN__
  // The folder that the web front end keeps in the browser's persistent storage (platform/web/pre.js).
  (void)error;
  return "/data";
#endif
#ifndef _WIN32
  // An empty XDG_DATA_HOME means "unset" (the XDG rules), but SDL would take it as the file system's root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg) unsetenv("XDG_DATA_HOME");
#endif
  // No organisation folder: the game's folder sits straight under the user's data folder, where the
  // game has always kept its saves.
  std::string folder = Take(SDL_GetPrefPath("", "botyard"));
  if (folder.empty() && error) *error = std::string("no data folder for the player: ") + SDL_GetError();
  return folder;
}

}  // namespace botyard
