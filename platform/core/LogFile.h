#pragma once
// The engine's log kept on disk, for a run in a window, where the terminal carries errors only: every log line
// (information and errors), stamped with the local wall-clock time, appended to one file in the data folder.
// The file is bounded: when a line would take it past `maxBytes` it is renamed to FILE.1 (replacing the one
// before) and a new FILE begins, so the two together never hold more than twice that.
//
// It is a store of the game's own, written carefully: only a regular file is written (never through a link,
// into a pipe or onto a device); a path held by anything else is left alone, and so is a FILE.1 that is not a
// regular file (the log is then started afresh in place instead of rotated). Several copies of the game may
// append to one log: each line is one append, and the size is read from the file itself.
#include <cstdint>
#include <string>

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
  bool IsOpen() const { return fd_ >= 0; }

 private:
  void Write(LogLevel level, const std::string& text);
  // The file at path_ is a new one (another copy rotated it) or is full: move on to a fresh one.
  bool Reopen(bool rotate);
  void Fail(const std::string& why);

  std::string path_;
  std::uintmax_t maxBytes_ = kMaxBytes;
  int fd_ = -1;
  Subscription sink_;
};

}  // namespace botyard
