#include "platform/core/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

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

void Settings::Open(const std::string& folder) {
  values_.clear();
  path_ = folder.empty() ? std::string() : folder + "/settings.json";
  if (path_.empty()) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::exists(path_, ec)) return;
  std::string problem;
  std::map<std::string, int32_t> read;
  {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
      problem = "cannot open";
    } else {
      std::stringstream ss;
      ss << in.rdbuf();
      auto j = nlohmann::json::parse(ss.str(), nullptr, false);
      if (j.is_discarded() || !j.is_object()) {
        problem = "not a JSON object";
      } else {
        for (auto& [k, v] : j.items()) {
          if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
              v.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            problem = "value of \"" + k + "\" is not a 32-bit integer";
            break;
          }
          read[k] = int32_t(v.get<int64_t>());
        }
      }
    }
  }
  if (problem.empty()) {
    values_ = std::move(read);
    return;
  }
  std::string aside = path_ + ".bad";
  for (int n = 1; fs::exists(aside, ec); ++n) aside = path_ + ".bad-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  Log::Error("settings: " + path_ + ": " + problem + "; moved aside to " + aside + ", using defaults");
}

void Settings::Close() {
  values_.clear();
  path_.clear();
}

void Settings::Save() {
  if (path_.empty()) return;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values_) j[k] = v;
  std::string text = j.dump(1) + "\n";
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool ok = fd >= 0;
  size_t done = 0;
  while (ok && done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (fd >= 0) ::close(fd);
  if (ok && std::rename(tmp.c_str(), path_.c_str()) != 0) ok = false;
  if (!ok) {
    std::remove(tmp.c_str());
    Log::Error("settings: cannot write " + path_);
  }
}

}  // namespace botyard
