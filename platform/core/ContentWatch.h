#pragma once
// Which template files of a content folder changed on disk, looked at no more than once a second: the
// modification time and size of each file the content indexed as it started (a file's new contents are
// told apart even within one tick of the file system's clock, unless its size is the same too). Portable:
// nothing but std::filesystem.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace botyard {

class Content;

class ContentWatch {
 public:
  static constexpr double kInterval = 1.0;  // seconds between looks

  // Remembers how every template file is now.
  explicit ContentWatch(Content& content);
  // The names of the templates whose files changed since the last look, at most once per kInterval of
  // `now` (seconds on any clock that runs forward: the game's frames headless, the wall in a window).
  std::vector<std::string> Poll(double now);
  size_t Watched() const { return files_.size(); }

 private:
  struct Seen {
    std::string name;
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool there = false;
  };
  static Seen Look(const std::filesystem::path& file, std::string name);

  std::map<std::string, Seen> files_;  // by full path
  double lastLook_ = 0.0;
};

}  // namespace botyard
