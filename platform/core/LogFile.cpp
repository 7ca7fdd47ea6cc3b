#include "platform/core/LogFile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace botyard {

namespace {
// Room for the stamp and a few words: a smaller bound could not hold a line.
constexpr std::uintmax_t kMinBytes = 256;

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
}  // namespace

bool LogFile::Open(const std::string& path, std::string* error, std::uintmax_t maxBytes) {
  Close();
  std::string why;
  maxBytes_ = std::max(maxBytes, kMinBytes);
  if (!file_.Open(path, maxBytes_, why)) {
    if (error) *error = "log: " + path + ": " + why + "; left as it is, and this run keeps no log on disk";
    return false;
  }
  sink_ = Log::AddSink([this](LogLevel level, const std::string& text) { Write(level, text); });
  return true;
}

void LogFile::Close() {
  sink_.Reset();
  file_.Close();
}

void LogFile::Write(LogLevel level, const std::string& text) {
  if (!file_.IsOpen()) return;
  std::string line = Stamp() + (level == LogLevel::Error ? " error: " : " ") + text;
  if (line.size() >= maxBytes_) line.resize(size_t(maxBytes_ - 1));
  line += '\n';
  std::string why;
  // Not through the log: this runs inside one of its sinks.
  if (!file_.Append(line, why)) {
    std::fprintf(stderr, "error: log: %s: %s; no more of this run's log is kept on disk\n", file_.Path().c_str(),
                 why.c_str());
  }
}

}  // namespace botyard
