#pragma once
// The folders the desktop gives the game: where its executable is, and the player's own data folder.
#include <string>

namespace botyard {

class DesktopFolders {
 public:
  // The running executable's folder, no trailing separator; empty when the platform cannot say.
  static std::string Executable();
  // The player's per-user data folder for the game (created when missing; on Linux
  // $XDG_DATA_HOME/botyard or ~/.local/share/botyard), no trailing separator. Empty with `error` set when
  // there is none (no home folder, nothing writable).
  static std::string PlayerData(std::string* error);
};

}  // namespace botyard
