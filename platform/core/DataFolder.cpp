#include "platform/core/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace botyard {

bool DataFolder::Set(const std::string& pathIn, std::string* error) {
  std::string path = pathIn;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!std::filesystem::is_directory(path, ec)) {
    if (error) *error = "cannot create data folder " + path;
    return false;
  }
  path_ = path;
  return true;
}

std::string DataFolder::DefaultPath() {
#ifdef __EMSCRIPTEN__
  // The folder that the web front end keeps in the browser's persistent storage (platform/web/pre.js).
  return "/data";
#endif
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/botyard";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/botyard";
  return "botyard-data";
}

}  // namespace botyard
