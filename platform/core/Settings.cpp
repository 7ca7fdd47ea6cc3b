/*
 * Keeps integer settings in memory and mirrors them to settings.json in one folder. Open chooses
 * the folder, tries for its lock and loads the file; after that SetInt and DeleteKey change the
 * map and call Save, which writes the whole map. Save writes nothing without a path or the lock,
 * during scratch use, or after an unreadable file, so the values then live in memory only. An open
 * Batch puts the write off until the outermost one ends.
 */
#include "platform/core/Settings.h"

#include <cstdio>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/CarefulRead.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace fs = std::filesystem;

int32_t Settings::GetInt(const std::string& key, int32_t def) {
  auto it = S().values.find(key);
  return it == S().values.end() ? def : it->second;
}

bool Settings::HasKey(const std::string& key) { return S().values.count(key) != 0; }

void Settings::SetInt(const std::string& key, int32_t value) {
  S().values[key] = value;
  Trace::Write("settings", {{"key", key}, {"value", value}});
  Save();
}

void Settings::DeleteKey(const std::string& key) {
  // Deleting a key that is not there changes nothing, so it costs no write.
  if (S().values.erase(key)) Save();
}

Settings::Batch::~Batch() {
  // With two nested batches, the inner end takes the depth from 2 to 1 and returns; the outer one
  // reaches 0 and writes once if a save was put off.
  if (--S().batchDepth > 0 || !S().savePending) return;
  S().savePending = false;
  Save();
}

namespace {
// Far above any real progress file (a few hundred bytes): anything larger is not ours.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;
}  // namespace

void Settings::Open(const std::string& folder) {
  S().path = folder.empty() ? std::string() : folder + "/settings.json";
  // Without a folder the settings start empty and stay in memory, since Save returns on an empty
  // path.
  if (S().path.empty()) {
    S().values.clear();
    S().keepFile = false;
    S().lock.Release();
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string why;
  if (!S().lock.TryHold(folder, &why))
    Log::Info("settings: " + why + ": this copy stores no progress unless it takes over");
  else if (!why.empty())
    Log::Info("settings: " + why + ": a second copy of the game on this folder could write over this one");
  // Runs even when the lock was not obtained, so such a copy still starts from the stored
  // progress.
  Read();
}

bool Settings::TakeOver() {
  if (S().path.empty()) return true;
  if (S().lock.Held()) return true;
  const std::string folder = fs::path(S().path).parent_path().string();
  if (!S().lock.TakeOver()) return false;
  Log::Info("settings: " + folder + " taken over: its progress read again");
  // The lock's earlier holder may have saved in the meantime, so the file's values replace those
  // in memory before a later Save can write over them.
  Read();
  return true;
}

void Settings::Read() {
  S().values.clear();
  S().keepFile = false;
  std::error_code ec;
  RemoveStaleTemporaries(S().path);
  const CarefulRead file = ReadSmallRegularFile(S().path, kMaxFileSize);
  if (file.outcome == CarefulRead::Outcome::Missing) return;
  if (file.outcome == CarefulRead::Outcome::Unreadable) {
    Log::Error("settings: " + S().path + ": " + file.why + "; left as it is, using defaults for this run");
    // Writing would replace the file this run could not read: this run's progress is not stored.
    S().keepFile = true;
    return;
  }
  const std::string& text = file.text;

  std::string problem;
  // Values gather here first, so one bad entry rejects the whole file instead of leaving part of
  // it loaded.
  std::map<std::string, int32_t> read;
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    problem = "not a JSON object";
  } else {
    for (auto& [k, v] : j.items()) {
      // An unsigned number past the signed range (18446744073709551615) must not wrap round to -1.
      const bool fits = v.is_number_unsigned()
                            ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                            : v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                  v.get<int64_t>() <= std::numeric_limits<int32_t>::max();
      // 2147483647 passes and 2147483648 does not. 1.0 fails as well, because JSON floats do not
      // count as integers here.
      if (!fits) {
        problem = "value of \"" + k + "\" is not a 32-bit integer";
        break;
      }
      read[k] = int32_t(v.get<int64_t>());
    }
  }
  if (problem.empty()) {
    S().values = std::move(read);
    return;
  }
  // The copy that keeps the folder deals with its file: this one plays on the defaults.
  if (!S().lock.Held()) {
    Log::Error("settings: " + S().path + ": " + problem + "; using defaults");
    return;
  }
  // A broken file is kept for a look and replaced: the game then writes a fresh one.
  std::string error;
  const std::string aside = MoveAside(S().path, &error);
  if (aside.empty())
    Log::Error("settings: " + S().path + ": " + problem + "; could not move it aside (" + error + "), using defaults");
  else
    Log::Error("settings: " + S().path + ": " + problem + "; moved aside to " + aside + ", using defaults");
}

void Settings::BeginScratch() {
  // A repeated call keeps the first copy, so EndScratch returns to the values from before the
  // first one.
  if (!S().scratch) S().scratch = std::make_unique<std::map<std::string, int32_t>>(S().values);
}

void Settings::EndScratch() {
  if (!S().scratch) return;
  // No save is needed: Save returns early while scratch is set, so the scratch changes never
  // reached the file.
  S().values = std::move(*S().scratch);
  S().scratch.reset();
}

void Settings::Close() {
  S().lock.Release();
  S().scratch.reset();
  S().values.clear();
  // Nothing is written on closing, and with this cleared a Batch that ends later does not save
  // either.
  S().savePending = false;
  S().keepFile = false;
  S().path.clear();
}

void Settings::Save() {
  // Tested before the batch depth, so a save that is not allowed is dropped instead of being left
  // pending.
  if (S().path.empty() || S().keepFile || !S().lock.Held() || S().scratch) return;
  if (S().batchDepth > 0) {
    S().savePending = true;
    return;
  }
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : S().values) j[k] = v;
  std::string error;
  if (!WriteFileAtomically(S().path, j.dump(1) + "\n", &error)) Log::Error("settings: cannot write " + S().path + ": " + error);
}

}  // namespace botyard
