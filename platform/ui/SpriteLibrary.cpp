/*
 * Collects sprite definitions from JSON files or code into one map, where the first definition of
 * a name wins, and answers lookups from it. Loading parses each file and passes its usable entries
 * to Add. Lookups of unknown names fall back to a shared white sprite.
 */
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"

namespace botyard {

SpriteLibrary::SpriteLibrary(ErrorSink errors)
    : fallback_(SpriteDef::White("white")), errors_(std::move(errors)) {}

void SpriteLibrary::Report(const std::string& message) const {
  if (errors_) errors_(message);
}

int SpriteLibrary::LoadFolder(const std::filesystem::path& folder) {
  // Files are named as the rest of the content names them: "sprites/ui.json".
  const std::filesystem::path shown = folder.filename().empty() ? folder.parent_path().filename() : folder.filename();
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // Only paths are gathered here. An error during the walk therefore returns 0 before any sprite
  // has been added.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) {
    LoadContext(nullptr, shown.string()).Error("cannot read the sprite folder " + folder.string() + ": " + ec.message());
    return 0;
  }
  // Directory order is unspecified; sorting makes it predictable which file's definition of a
  // repeated name is kept.
  std::sort(files.begin(), files.end());
  int added = 0;
  for (const auto& file : files) {
    LoadContext ctx(nullptr, (shown / file.filename()).string());
    std::ifstream in(file);
    // Parsing without exceptions gives a discarded value for bad JSON or an unreadable file, so
    // one bad file does not stop the rest.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
      ctx.Error("not a JSON object of sprite name -> definition");
      continue;
    }
    for (const auto& [name, value] : root.items()) {
      auto def = SpriteDef::FromJson(name, value, folder, ctx);
      if (!def) continue;
      // Checked before Add so that the error names the file and entry.
      if (Contains(name)) {
        auto where = ctx.Where(name);
        ctx.Error("is defined more than once; the first definition stays");
        continue;
      }
      if (Add(std::move(*def))) ++added;
    }
  }
  return added;
}

bool SpriteLibrary::Add(SpriteDef def) {
  if (def.name.empty()) {
    Report("sprites: a sprite needs a name");
    return false;
  }
  if (Contains(def.name)) {
    Report("sprites: '" + def.name + "' is defined more than once; the first definition stays");
    return false;
  }
  // The key is copied first because def is moved from in the same call.
  std::string name = def.name;
  defs_.emplace(std::move(name), std::move(def));
  return true;
}

const SpriteDef& SpriteLibrary::Find(const std::string& name) const {
  auto it = defs_.find(name);
  if (it != defs_.end()) return it->second;
  // The insert succeeds just once per name, which keeps a lookup made every frame from repeating
  // the report.
  if (reportedUnknown_.insert(name).second) {
    Report("sprites: unknown sprite '" + name + "', drawn as a white square");
  }
  return fallback_;
}

}  // namespace botyard
