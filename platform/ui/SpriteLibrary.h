#pragma once
// Every sprite the content defines, by name: native sizes for the UI model, definitions for the renderer.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/SpriteDef.h"

namespace botyard {

class SpriteLibrary {
 public:
  // Receives the problems of use: (once per name) an unknown sprite, a definition added twice in code. The
  // problems of the files go to the error log as content errors, "content: [sprites/ui.json] name.field: what".
  using ErrorSink = std::function<void(const std::string&)>;

  explicit SpriteLibrary(ErrorSink errors = {});

  // Reads every *.json file of the folder, in file-name order; each is an object of name -> definition.
  // Bad files and entries are reported and skipped; a name defined twice keeps its first definition.
  // Returns the number of sprites added.
  int LoadFolder(const std::filesystem::path& folder);
  // Adds one definition; false (and reported) when the name is taken.
  bool Add(SpriteDef def);

  bool Contains(const std::string& name) const { return defs_.count(name) != 0; }
  // The definition by name. An unknown name gets a white square and is reported the first time it is asked.
  const SpriteDef& Find(const std::string& name) const;
  glm::ivec2 NativeSize(const std::string& name) const { return Find(name).size; }

  void Report(const std::string& message) const;

 private:
  std::map<std::string, SpriteDef, std::less<>> defs_;
  SpriteDef fallback_;
  mutable std::set<std::string, std::less<>> reportedUnknown_;
  ErrorSink errors_;
};

}  // namespace botyard
