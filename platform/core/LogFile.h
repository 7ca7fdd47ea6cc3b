#pragma once
// The engine's log kept on disk, for a run in a window, where the terminal carries errors only: every log line
// (information and errors), stamped with the local wall-clock time, appended to one file in the data folder,
// bounded and written with the care of an AppendFile: rotated to FILE.1 at `maxBytes`, only ever a regular
// file, shared by several copies of the game.
#include <cstdint>
#include <string>

#include "platform/core/AppendFile.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"

namespace botyard {

class LogFile {
 public:
  static constexpr const char* kFileName = "botyard.log";
  static constexpr std::uintmax_t kMaxBytes = 1 << 20;

  LogFile() = default;
  ~LogFile() { Close(); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Receives every log line from now on, until Close. False, with `error` set, when `path` cannot be opened
  // for appending or is not a regular file: nothing is then written, and whatever is there is left as it is.
  bool Open(const std::string& path, std::string* error = nullptr, std::uintmax_t maxBytes = kMaxBytes);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  void Write(LogLevel level, const std::string& text);
  std::uintmax_t maxBytes_ = kMaxBytes;
  AppendFile file_;
  Subscription sink_;
};

}  // namespace botyard
