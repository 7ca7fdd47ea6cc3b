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
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

bool Settings::HasKey(const std::string& key) { return values_.count(key) != 0; }

void Settings::SetInt(const std::string& key, int32_t value) {
  values_[key] = value;
  Trace::Write("settings", {{"key", key}, {"value", value}});
  Save();
}

void Settings::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

Settings::Batch::~Batch() {
  if (--batchDepth_ > 0 || !savePending_) return;
  savePending_ = false;
  Save();
}

namespace {
// Far above any real progress file (a few hundred bytes): anything larger is not ours.
constexpr std::uintmax_t kMaxFileSize = 1 << 20;
}  // namespace

void Settings::Open(const std::string& folder) {
  path_ = folder.empty() ? std::string() : folder + "/settings.json";
  if (path_.empty()) {
    values_.clear();
    keepFile_ = false;
    lock_.Release();
    return;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string why;
  if (!lock_.TryHold(folder, &why))
    Log::Info("settings: " + why + ": this copy stores no progress unless it takes over");
  else if (!why.empty())
    Log::Info("settings: " + why + ": a second copy of the game on this folder could write over this one");
  Read();
}

bool Settings::TakeOver() {
  if (path_.empty()) return true;
  if (lock_.Held()) return true;
  const std::string folder = fs::path(path_).parent_path().string();
  if (!lock_.TakeOver()) return false;
  Log::Info("settings: " + folder + " taken over: its progress read again");
  Read();
  return true;
}

void Settings::Read() {
  values_.clear();
  keepFile_ = false;
  std::error_code ec;
  RemoveStaleTemporaries(path_);
  const CarefulRead file = ReadSmallRegularFile(path_, kMaxFileSize);
  if (file.outcome == CarefulRead::Outcome::Missing) return;
  if (file.outcome == CarefulRead::Outcome::Unreadable) {
    Log::Error("settings: " + path_ + ": " + file.why + "; left as it is, using defaults for this run");
    // Writing would replace the file this run could not read: this run's progress is not stored.
    keepFile_ = true;
    return;
  }
  const std::string& text = file.text;

  std::string problem;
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
      if (!fits) {
        problem = "value of \"" + k + "\" is not a 32-bit integer";
        break;
      }
      read[k] = int32_t(v.get<int64_t>());
    }
  }
  if (problem.empty()) {
    values_ = std::move(read);
    return;
  }
  // The copy that keeps the folder deals with its file: this one plays on the defaults.
  if (!lock_.Held()) {
    Log::Error("settings: " + path_ + ": " + problem + "; using defaults");
    return;
  }
  // A broken file is kept for a look and replaced: the game then writes a fresh one.
  std::string error;
  const std::string aside = MoveAside(path_, &error);
  if (aside.empty())
    Log::Error("settings: " + path_ + ": " + problem + "; could not move it aside (" + error + "), using defaults");
  else
    Log::Error("settings: " + path_ + ": " + problem + "; moved aside to " + aside + ", using defaults");
}

void Settings::BeginScratch() {
  if (!scratch_) scratch_ = std::make_unique<std::map<std::string, int32_t>>(values_);
}

void Settings::EndScratch() {
  if (!scratch_) return;
  values_ = std::move(*scratch_);
  scratch_.reset();
}

void Settings::Close() {
  lock_.Release();
  scratch_.reset();
  values_.clear();
  savePending_ = false;
  keepFile_ = false;
  path_.clear();
}

void Settings::Save() {
  if (path_.empty() || keepFile_ || !lock_.Held() || scratch_) return;
  if (batchDepth_ > 0) {
    savePending_ = true;
    return;
  }
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string error;
  if (!WriteFileAtomically(path_, j.dump(1) + "\n", &error)) Log::Error("settings: cannot write " + path_ + ": " + error);
}

}  // namespace botyard
