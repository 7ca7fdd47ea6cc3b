/*
 * Sets the folder for the program's data and makes scratch folders that last as long as their
 * object. A ScratchFolder only creates its directory; pointing DataFolder at it is a separate
 * step.
 */
#include "platform/core/DataFolder.h"

#include <unistd.h>

#include <filesystem>

namespace botyard {

namespace fs = std::filesystem;

bool DataFolder::Set(const std::string& pathIn, std::string* error) {
  std::string path = pathIn;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::error_code ec;
  fs::create_directories(path, ec);
  // This test decides, not the error of the creation; on failure the previous folder stays set.
  if (!fs::is_directory(path, ec)) {
    if (error) *error = "cannot create data folder " + path;
    return false;
  }
  path_ = path;
  return true;
}

ScratchFolder::ScratchFolder(std::string* error) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    if (error) *error = "no temporary folder for the run's data: " + ec.message();
    return;
  }
  // The process id keeps parallel runs apart; the counter, several scratch folders of one process.
  static int made = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = temp / ("botyard-run-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    // An existing directory gives false with no error, so the next number is tried, up to 100
    // times.
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate.string();
      return;
    }
    if (ec) break;  // not merely taken: the temporary folder cannot be written
  }
  if (error) *error = "cannot create a data folder in " + temp.string() + (ec ? ": " + ec.message() : "");
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  // Cleared only if it still names this folder, so a data folder set since then is kept.
  if (DataFolder::Path() == path_) DataFolder::Clear();
}

}  // namespace botyard
