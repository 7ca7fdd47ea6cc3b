#pragma once
// The player's last attempts as replay files in <data folder>/replays: replay-000001.jsonl, ... numbered in
// the order they were played. Each is written whole (WriteFileAtomically) and only the newest kKeep are kept.
// In the browser the data folder is the page's persistent storage, so the replays are kept there too.
#include <string>
#include <vector>

#include "flow/ReplayFile.h"

namespace botyard {

class ReplayStore {
 public:
  static constexpr size_t kKeep = 20;
  static constexpr const char* kFolder = "replays";

  // The folder under the data folder; "" without a data folder.
  static std::string Folder();
  // The replay files there, oldest first.
  static std::vector<std::string> Files();
  // Writes `replay` as the newest attempt and removes the oldest past kKeep; `path` (when given) is where
  // it went. False with `error` set.
  static bool Add(const ReplayFile& replay, std::string* error, std::string* path = nullptr);
  // Writes `replay` over the kept one at `path` (as atomically), when that is still kept.
  static bool Rewrite(const std::string& path, const ReplayFile& replay, std::string* error);
  // The newest replay of a won attempt at `level` that this build can play; false when there is none.
  static bool LastWin(const std::string& level, const std::string& thisBuild, ReplayFile& replay);
};

}  // namespace botyard
