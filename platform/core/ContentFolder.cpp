/*
 * Chooses the content folder: the option if given, else the environment's value, else the first
 * folder beside the executable that holds a build.json. The first two are final, so a wrong one
 * gives an error and not a further search.
 */
#include "platform/core/ContentFolder.h"

#include <filesystem>

namespace botyard {

namespace fs = std::filesystem;

std::string ContentFolder::Find(const ContentSearch& search, std::string* error) {
  std::error_code ec;
  auto given = [&](const std::string& folder, const std::string& source) -> std::string {
    if (fs::is_directory(folder, ec)) return folder;
    if (error) *error = "no content folder at " + folder + " (" + source + ")";
    return {};
  };
  if (!search.option.empty()) return given(search.option, "--content");
  if (!search.environment.empty()) return given(search.environment, std::string("$") + kEnvironment);

  std::string looked;
  if (!search.executableFolder.empty()) {
    for (const std::string& relative : search.besideExecutable) {
      // Normalising works on the text alone and keeps the reported paths readable: /opt/game/bin
      // with ../share/botyard/content becomes /opt/game/share/botyard/content.
      const fs::path folder = (fs::path(search.executableFolder) / relative).lexically_normal();
      if (fs::is_regular_file(folder / "build.json", ec)) {
        std::string found = folder.string();
        while (found.size() > 1 && found.back() == '/') found.pop_back();
        return found;
      }
      looked += (looked.empty() ? "" : ", ") + folder.string();
    }
  }
  if (error)
    *error = "no content folder found" + (looked.empty() ? std::string() : " (looked in " + looked + ")") +
             "; give --content DIR or set $" + kEnvironment;
  return {};
}

}  // namespace botyard
