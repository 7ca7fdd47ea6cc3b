#pragma once
// Where a file that an option names (--trace, --result, --screenshot) is really written. The data folder's
// files are the game's own stores: no option writes among them, by any name (a link, "..", another spelling).
#include <string>

namespace botyard {

class OutputPath {
 public:
  // The path to write for `path`, or "" with `error` set ("--result: ..."), when it is refused:
  //  - inside `dataFolder` or a folder below it: both are resolved (links, "." and "..") to their canonical
  //    folder plus the file's name and compared part by part;
  //  - `regularOnly` (a file written whole, renamed over its target) and something other than a regular file
  //    is there: a device, a folder, a pipe; a symbolic link to a regular file is followed: the file it names
  //    is written and the link stays; a link to anything else or to nothing is refused;
  //  - its folder does not exist, or the path names no file.
  // Filesystem errors (a name too long, a loop of links) are refused with what the system says.
  static std::string Resolve(const std::string& option, const std::string& path, const std::string& dataFolder,
                             bool regularOnly, std::string* error);
};

}  // namespace botyard
