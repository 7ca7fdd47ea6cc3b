#pragma once
// The persistent data folder (no trailing separator) and small file helpers.
#include <string>

namespace botyard {

class DataFolder {
 public:
  // The folder in use: --data-dir, or the desktop's per-user application folder.
  static const std::string& Path() { return path_; }
  // Creates the folder when missing. Returns false (with a message) when it cannot be made.
  static bool Set(const std::string& path, std::string* error);
  // $XDG_DATA_HOME/botyard, else $HOME/.local/share/botyard, else ./botyard-data; in the browser, /data,
  // which the page keeps in its persistent storage.
  static std::string DefaultPath();
  // No data folder: nothing that needs one writes anything.
  static void Clear() { path_.clear(); }

 private:
  static inline std::string path_;
};

}  // namespace botyard
