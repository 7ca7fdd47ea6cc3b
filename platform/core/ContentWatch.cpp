/*
 * Compares the time and size remembered for a template file with what the disk shows now. The
 * constructor takes the first snapshot, and a Poll that looks replaces it, so one change is
 * reported once.
 */
#include "platform/core/ContentWatch.h"

#include "platform/core/Content.h"

namespace botyard {

namespace fs = std::filesystem;

ContentWatch::ContentWatch(Content& content) {
  for (const auto& [name, relative] : content.TemplateFiles()) {
    const fs::path file = fs::path(content.Folder()) / relative;
    files_[file.string()] = Look(file, name);
  }
}

ContentWatch::Seen ContentWatch::Look(const fs::path& file, std::string name) {
  Seen seen;
  seen.name = std::move(name);
  std::error_code error;
  seen.time = fs::last_write_time(file, error);
  // A failed look leaves `there` false, which Poll takes as missing.
  if (error) return seen;
  seen.size = fs::file_size(file, error);
  seen.there = !error;
  return seen;
}

std::vector<std::string> ContentWatch::Poll(double now) {
  std::vector<std::string> changed;
  // After a look at 1.0, a Poll at 1.9 returns nothing and one at 2.0 looks again.
  if (now < lastLook_ + kInterval) return changed;
  lastLook_ = now;
  for (auto& [file, seen] : files_) {
    Seen latest = Look(file, seen.name);
    // A file being replaced may be missing for a moment: it counts once it is there again.
    if (!latest.there) continue;
    if (!seen.there || latest.time != seen.time || latest.size != seen.size) changed.push_back(seen.name);
    seen = std::move(latest);
  }
  return changed;
}

}  // namespace botyard
