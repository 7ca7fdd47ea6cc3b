#pragma once
// Where the game's content is. Nothing about the machine that built the game is compiled in: the folder is
// the one asked for, or found relative to the game's executable, so a build tree or an installed package
// can be moved or unpacked anywhere.
#include <string>
#include <vector>

namespace botyard {

struct ContentSearch {
  std::string option;            // --content: taken as it is, and an error when it is not a folder
  std::string environment;       // $BOTYARD_CONTENT: the same, when there is no option
  std::string executableFolder;  // the folder of the running executable
  // Folders relative to the executable's, in order: a build tree's "content" link, an install's
  // "../share/botyard/content". A folder there counts only when it holds a build.json.
  std::vector<std::string> besideExecutable;
};

class ContentFolder {
 public:
  // The content folder to use, or empty with `error` set (one line that names every place looked at).
  static std::string Find(const ContentSearch& search, std::string* error);
  // The name of the environment variable that overrides the search.
  static constexpr const char* kEnvironment = "BOTYARD_CONTENT";
};

}  // namespace botyard
