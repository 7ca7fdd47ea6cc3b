#include "flow/StarBook.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/CarefulRead.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace botyard {

namespace {
// Several thousand levels' worth; a larger file is not ours.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;
constexpr size_t kMaxNameLength = 64;

// A stars value as stored: 1 … kMaxStars, or -1 when it is not one.
int StarsValue(const nlohmann::json& v) {
  if (!v.is_number_integer()) return -1;
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(StarBook::kMaxStars) ? v.get<int>() : -1;
  const int64_t n = v.get<int64_t>();
  return n >= 0 && n <= StarBook::kMaxStars ? int(n) : -1;
}
}  // namespace

void StarBook::Load() {
  if (loaded_) return;
  loaded_ = true;
  const std::string& folder = DataFolder::Path();
  if (folder.empty()) return;
  path_ = folder + "/stars.json";
  RemoveStaleTemporaries(path_);
  keepFile_ = !MergeFromDisk(book_, true);
}

bool StarBook::MergeFromDisk(Book& into, bool moveAsideWhenBroken) {
  const CarefulRead file = ReadSmallRegularFile(path_, kMaxFileSize);
  if (file.outcome == CarefulRead::Outcome::Missing) return true;
  if (file.outcome == CarefulRead::Outcome::Unreadable) {
    Log::Error("stars: " + path_ + ": " + file.why + "; left as it is, no stars are stored this run");
    return false;
  }
  const auto j = nlohmann::json::parse(file.text, nullptr, false);
  const bool usable =
      !j.is_discarded() && j.is_object() && (!j.contains("stars") || j.at("stars").is_object());
  if (!usable) {
    if (!moveAsideWhenBroken) return true;  // written by someone else meanwhile: ours replaces it
    std::string error;
    const std::string aside = MoveAside(path_, &error);
    Log::Error("stars: " + path_ + ": not a stars file; " +
               (aside.empty() ? "could not move it aside (" + error + ")" : "moved aside to " + aside) +
               ", starting with none");
    return true;
  }
  if (auto stars = j.find("stars"); stars != j.end())
    for (auto& [name, v] : stars->items()) {
      const int n = StarsValue(v);
      if (name.empty() || name.size() > kMaxNameLength || n < 0) {
        if (moveAsideWhenBroken)
          Log::Error("stars: " + path_ + ": entry \"" + name.substr(0, kMaxNameLength) + "\" skipped (" +
                     v.dump().substr(0, 40) + ")");
        continue;
      }
      if (n == 0) continue;
      int& best = into.best[name];
      best = std::max(best, n);
    }
  if (auto it = j.find("chestVisits"); it != j.end()) {
    if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 1'000'000)
      into.chestVisits = std::max(into.chestVisits, it->get<int>());
    else if (moveAsideWhenBroken)
      Log::Error("stars: " + path_ + ": \"chestVisits\" " + it->dump().substr(0, 40) + " skipped");
  }
  return true;
}

bool StarBook::Save() {
  if (path_.empty() || keepFile_) return false;
  // Whatever another copy of the game stored since is kept: each level keeps the higher of the two.
  if (!MergeFromDisk(book_, false)) return false;
  nlohmann::json stars = nlohmann::json::object();
  for (auto& [name, n] : book_.best) stars[name] = n;
  const nlohmann::json j = {{"stars", stars}, {"chestVisits", book_.chestVisits}};
  std::string error;
  if (WriteFileAtomically(path_, j.dump(1) + "\n", &error)) return true;
  Log::Error("stars: cannot write " + path_ + ": " + error);
  return false;
}

StarBook::Earned StarBook::Record(const std::string& level, int stars) {
  Load();
  stars = std::clamp(stars, 0, kMaxStars);
  if (level.empty() || level.size() > kMaxNameLength) return {};
  // A demo or a replay watched leaves no trace, and a copy of the game that is not the one keeping the
  // progress stores none: their stars are neither kept nor paid.
  if (Settings::InScratch() || Settings::KeptElsewhere()) return {};
  // Another copy may have stored this level's stars since this one read them.
  if (!path_.empty() && !keepFile_) MergeFromDisk(book_, false);
  const int before = Best(level);
  if (stars <= before) return {};
  book_.best[level] = stars;
  if (!Save()) return {};
  const int fresh = stars - before;
  return {fresh, fresh * kCoinsPerStar};
}

int StarBook::Best(const std::string& level) {
  Load();
  auto it = book_.best.find(level);
  return it == book_.best.end() ? 0 : it->second;
}

int StarBook::Total() {
  Load();
  int total = 0;
  for (auto& [name, n] : book_.best) total += n;
  return total;
}

int StarBook::ChestVisitsDue() { return std::max(0, Total() / kStarsPerChest - book_.chestVisits); }

void StarBook::TakeChestVisit() {
  if (ChestVisitsDue() < 1) return;
  ++book_.chestVisits;
  Save();
}

int StarBook::StarsToNextChest() { return kStarsPerChest - Total() % kStarsPerChest; }

}  // namespace botyard
