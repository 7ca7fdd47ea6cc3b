#include "platform/core/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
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
  values_.clear();
  keepFile_ = false;
  path_ = folder.empty() ? std::string() : folder + "/settings.json";
  if (path_.empty()) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  RemoveStaleTemporaries(path_);
  if (!fs::exists(fs::symlink_status(path_, ec)) && !fs::exists(path_, ec)) return;

  // Only a regular file of sane size is read; anything else (a pipe, a device, a link to an endless file, a
  // huge file, one that cannot be opened) is left untouched, and this run plays with the defaults. Opening
  // without blocking keeps a pipe from hanging the start; the checks are made on the opened file itself.
  auto keep = [&](const std::string& why) {
    Log::Error("settings: " + path_ + ": " + why + "; left as it is, using defaults for this run");
    // Writing would replace the file this run could not read: this run's progress is not stored.
    keepFile_ = true;
  };
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    keep(std::string("cannot open (") + std::strerror(errno) + ")");
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    keep("not a regular file");
    return;
  }
  if (std::uintmax_t(st.st_size) > kMaxFileSize) {
    ::close(fd);
    keep("too large (" + std::to_string(st.st_size) + " bytes)");
    return;
  }
  std::string text;
  char buf[4096];
  bool readFailed = false;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      readFailed = true;
      break;
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
    if (text.size() > kMaxFileSize) break;  // it grew while being read
  }
  ::close(fd);
  if (readFailed || text.size() > kMaxFileSize) {
    keep(readFailed ? "cannot be read" : "too large");
    return;
  }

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
  // A broken file is kept for a look and replaced: the game then writes a fresh one.
  std::string aside = path_ + ".bad";
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".bad-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec)
    Log::Error("settings: " + path_ + ": " + problem + "; could not move it aside (" + ec.message() +
               "), using defaults");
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
  scratch_.reset();
  values_.clear();
  savePending_ = false;
  keepFile_ = false;
  path_.clear();
}

void Settings::Save() {
  if (path_.empty() || keepFile_ || scratch_) return;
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
