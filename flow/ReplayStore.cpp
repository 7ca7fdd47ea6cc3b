/*
 * Keeps recorded attempts as numbered files in the data folder. Add writes the next number and
 * then deletes the oldest beyond kKeep; LastWin walks the same files from the newest back. No list
 * is held in memory: both read the folder again through Files, and the number in the name alone
 * gives the age, so renaming a file changes its place in the order.
 */
#include "flow/ReplayStore.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/core/AtomicFile.h"
#include "platform/core/DataFolder.h"

namespace botyard {

namespace fs = std::filesystem;

namespace {
constexpr const char* kPrefix = "replay-";
constexpr const char* kSuffix = ".jsonl";

// The number in replay-NNNNNN.jsonl, or -1 for any other name.
long long Number(const std::string& name) {
  const std::string prefix = kPrefix, suffix = kSuffix;
  // At least one digit must stand between the two: replay-.jsonl is refused.
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::strtoll(digits.c_str(), nullptr, 10);
}
}  // namespace

// An empty result means there is nowhere to store; Files and Add test for it.
std::string ReplayStore::Folder() {
  return DataFolder::Path().empty() ? std::string() : DataFolder::Path() + "/" + kFolder;
}

std::vector<std::string> ReplayStore::Files() {
  std::vector<std::pair<long long, std::string>> found;
  std::error_code ec;
  const std::string folder = Folder();
  if (folder.empty() || !fs::is_directory(folder, ec)) return {};
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long long n = Number(name);
    if (n >= 0 && it->is_regular_file(ec)) found.emplace_back(n, it->path().string());
  }
  // By number, not by text: replay-1000000 must follow replay-999999, though as text it comes
  // first.
  std::sort(found.begin(), found.end());
  std::vector<std::string> files;
  for (auto& [n, path] : found) files.push_back(path);
  return files;
}

bool ReplayStore::Add(const ReplayFile& replay, std::string* error, std::string* written) {
  const std::string folder = Folder();
  if (folder.empty()) {
    if (error) *error = "no data folder to keep replays in";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot make " + folder + ": " + ec.message();
    return false;
  }
  // A run killed while it wrote a replay left its temporary: gone once its process is.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t tmp = name.find(std::string(kSuffix) + ".tmp-");
    // Only names that Number accepts up to .tmp- are handed on, so other files in the folder are
    // left alone.
    if (tmp != std::string::npos && Number(name.substr(0, tmp + std::string(kSuffix).size())) >= 0)
      RemoveStaleTemporaries(folder + "/" + name.substr(0, tmp + std::string(kSuffix).size()));
  }
  const std::vector<std::string> files = Files();
  // One past the highest number, not the count: with 5, 6 and 7 left, the next is 8.
  const long long next = files.empty() ? 1 : Number(fs::path(files.back()).filename().string()) + 1;
  std::string digits = std::to_string(next);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  const std::string path = folder + "/" + kPrefix + digits + kSuffix;
  if (!WriteFileAtomically(path, replay.Text(), error)) return false;
  // The new one is written before any old one goes: a kill in between leaves one too many, never one lost.
  const size_t total = files.size() + 1;
  // Adding on the left avoids total - kKeep, which would wrap below zero while few files exist.
  // Were kKeep 20 with 20 files listed, total is 21 and only files[0] goes. A failed removal is
  // ignored.
  for (size_t i = 0; i + kKeep < total; ++i) fs::remove(files[i], ec);
  if (written) *written = path;
  return true;
}

bool ReplayStore::Rewrite(const std::string& path, const ReplayFile& replay, std::string* error) {
  std::error_code ec;
  // Gone (past the newest kKeep, or the folder cleared meanwhile): not brought back.
  if (!fs::is_regular_file(path, ec)) return true;
  return WriteFileAtomically(path, replay.Text(), error);
}

// Replays that fail to load, such as another build's, are passed over. replay is assigned only on
// a match and keeps its value otherwise.
bool ReplayStore::LastWin(const std::string& level, const std::string& thisBuild, ReplayFile& replay) {
  const std::vector<std::string> files = Files();
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    ReplayFile candidate;
    if (candidate.Load(*it, thisBuild, nullptr) && candidate.outcome == "won" && candidate.level == level) {
      replay = std::move(candidate);
      return true;
    }
  }
  return false;
}

}  // namespace botyard
