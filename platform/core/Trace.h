#pragma once
// The run's trace: JSON lines stamped with the game time and frame. Off unless a file is opened.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace botyard {

class Trace {
 public:
  static bool Open(const std::string& path, std::string* error);
  static void Close();
  static bool Enabled() { return file_ != nullptr; }
  // Writes {"t":…, "frame":…, "kind": kind, …fields}.
  static void Write(const std::string& kind, nlohmann::json fields = nlohmann::json::object());

 private:
  static inline std::FILE* file_ = nullptr;
};

}  // namespace botyard
