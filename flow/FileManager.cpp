#include "flow/FileManager.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace botyard {

namespace fs = std::filesystem;

BOTYARD_COMPONENT(FileManager) {}

std::string FileManager::FullPath() const { return DataFolder::Path() + dataPath; }

namespace {
// Without a data folder the path would name the file system's root: nothing is touched.
bool HaveDataFolder(const std::string& dataPath) {
  if (!DataFolder::Path().empty()) return true;
  Log::Error("no persistent data folder: the save file " + dataPath + " is not touched");
  return false;
}
}  // namespace

void FileManager::Start() {
  if (!HaveDataFolder(dataPath)) return;
  // A directory or anything else at the path is not "the file": Save then reports why it cannot make it.
  std::error_code ec;
  if (fs::is_regular_file(FullPath(), ec)) Load();
  else Save();
}

void FileManager::Save() {
  if (!HaveDataFolder(dataPath)) return;
  const std::string path = FullPath();
  try {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) {
      Log::Error("cannot create " + path + ": " + std::strerror(errno));
      return;
    }
    out.close();
    if (out.fail()) Log::Error("cannot close " + path + ": " + std::strerror(errno));
  } catch (const std::exception& e) {
    Log::Error("cannot create " + path + ": " + e.what());
  }
}

void FileManager::Load() {
  if (!HaveDataFolder(dataPath)) return;
  const std::string path = FullPath();
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
      Log::Error("cannot open " + path + ": " + std::strerror(errno));
      return;
    }
    in.close();
  } catch (const std::exception& e) {
    Log::Error("cannot open " + path + ": " + e.what());
  }
}

void FileManager::Delete() {
  if (!HaveDataFolder(dataPath)) return;
  fs::remove(FullPath());
}

}  // namespace botyard
