#pragma once
// A file of lines that only grows at its end and is bounded: when a line would take it past `maxBytes` it is
// renamed to FILE.1 (replacing the one before) and a new FILE begins, so the two together never hold more
// than twice that. The log on disk and the analytics record are kept this way.
//
// It is a store of the game's own, written carefully: only a regular file is written (never through a link,
// into a pipe or onto a device); a path held by anything else is left alone, and so is a FILE.1 that is not a
// regular file (the file is then started afresh in place instead of rotated). Several copies of the game may
// append to one file: each line is one append, and the size is read from the file itself. The file stays
// open between lines.
#include <cstdint>
#include <string>

namespace botyard {

class AppendFile {
 public:
  AppendFile() = default;
  ~AppendFile() { Close(); }
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  // False, with `why` set, when `path` cannot be opened for appending or is not a regular file: whatever is
  // there is left as it is.
  bool Open(const std::string& path, std::uintmax_t maxBytes, std::string& why);
  // Appends `line` whole (rotating first when it would not fit). False, with `why` set, when it cannot: the
  // file is then closed.
  bool Append(const std::string& line, std::string& why);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

 private:
  // The file at path_ is a new one (another copy rotated it) or is full: move on to a fresh one.
  bool Reopen(bool rotate, std::string& why);

  std::string path_;
  std::uintmax_t maxBytes_ = 0;
  int fd_ = -1;
};

}  // namespace botyard
