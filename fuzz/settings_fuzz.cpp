// Settings fuzzing: the bytes are a settings.json in a data folder of this process's own. The store opens it,
// reads and writes a few keys and closes. Whatever the bytes: the values are read, or the file is reported
// and moved aside (with defaults in use); the file the store leaves is always a valid object of integers.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzReplay.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace botyard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path folder = fs::temp_directory_path() / ("botyard-settings-fuzz-" + std::to_string(::getpid()));
  static const bool quiet = (Log::SetStderr(false), true);
  (void)quiet;
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  std::ofstream(folder / "settings.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Settings::Open(folder.string());
  const int level = Settings::GetInt("Level", 1);
  Settings::SetInt("Level", level == INT32_MAX ? level : level + 1);
  Settings::SetInt("Coin", Settings::GetInt("Coin", 0));
  Settings::Close();
  std::ifstream in(folder / "settings.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (!j.is_object()) std::abort();
  for (auto& [k, v] : j.items())
    if (!v.is_number_integer()) std::abort();
  return 0;
}

#ifndef BOTYARD_LIBFUZZER
int main(int argc, char** argv) { return botyard::fuzz::ReplayMain(argc, argv, "settings_fuzz"); }
#endif
