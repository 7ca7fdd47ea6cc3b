#include "platform/core/Component.h"
#pragma once
// The game's file in the persistent data folder. It carries no data (progress lives in the settings store):
// the manager only makes sure it exists, creating it empty on the first start and opening it afterwards.
#include <string>


namespace botyard {

class FileManager : public Component {
 public:
  void Start() override;

  // Creates the file or empties an existing one, writing nothing. File-system errors go to the error log.
  void Save();
  // Opens the existing file and closes it again, reading nothing. A missing or unreadable file is logged.
  void Load();
  // Deletes the file; errors are the caller's (nothing in the game calls it). Without a data folder it
  // touches nothing, like the other two.
  void Delete();

  // The data folder (no trailing separator) followed directly by dataPath.
  std::string FullPath() const;

 private:
  std::string dataPath = "/file.data";
};

}  // namespace botyard
