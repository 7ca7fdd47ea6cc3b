#include "platform/core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace botyard {

namespace {
// Room for the stamp and a few words: a smaller bound could not hold a line.
constexpr std::uintmax_t kMinBytes = 256;

// Appends to `path` only if it is, or is made, a regular file. What stands there under another kind is never
// opened: no link is followed and a pipe or a device is not touched; the check is made again on the opened
// file, in case the path changed in between. Without blocking, so that a pipe put there later cannot hang.
int OpenRegular(const std::string& path, std::string& why) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return -1;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = errno == ELOOP ? "not a regular file" : std::string("cannot open it (") + std::strerror(errno) + ")";
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return -1;
  }
  if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}
}  // namespace

bool LogFile::Open(const std::string& path, std::string* error, std::uintmax_t maxBytes) {
  Close();
  std::string why;
  const int fd = OpenRegular(path, why);
  if (fd < 0) {
    if (error) *error = "log: " + path + ": " + why + "; left as it is, and this run keeps no log on disk";
    return false;
  }
  fd_ = fd;
  path_ = path;
  maxBytes_ = std::max(maxBytes, kMinBytes);
  sink_ = Log::AddSink([this](LogLevel level, const std::string& text) { Write(level, text); });
  return true;
}

void LogFile::Close() {
  sink_.Reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void LogFile::Fail(const std::string& why) {
  // Not through the log: this runs inside one of its sinks.
  std::fprintf(stderr, "error: log: %s: %s; no more of this run's log is kept on disk\n", path_.c_str(), why.c_str());
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool LogFile::Reopen(bool rotate) {
  std::string why;
  if (rotate) {
    const std::string previous = path_ + ".1";
    struct stat st {};
    const bool previousIsOurs = ::lstat(previous.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    if (!previousIsOurs || ::rename(path_.c_str(), previous.c_str()) != 0) {
      // Nowhere to keep the old lines: the log starts afresh where it is, still within its bound.
      if (::ftruncate(fd_, 0) == 0) return true;
      Fail(std::string("cannot rotate or empty it (") + std::strerror(errno) + ")");
      return false;
    }
  }
  ::close(fd_);
  fd_ = OpenRegular(path_, why);
  if (fd_ < 0) {
    Fail(why);
    return false;
  }
  return true;
}

void LogFile::Write(LogLevel level, const std::string& text) {
  if (fd_ < 0) return;
  std::string line = Stamp() + (level == LogLevel::Error ? " error: " : " ") + text;
  if (line.size() >= maxBytes_) line.resize(size_t(maxBytes_ - 1));
  line += '\n';
  struct stat mine {}, there {};
  if (::fstat(fd_, &mine) != 0) return Fail(std::strerror(errno));
  // Another copy of the game rotated the log, or it was removed: go on in the file now at the path.
  if (::lstat(path_.c_str(), &there) != 0 || there.st_dev != mine.st_dev || there.st_ino != mine.st_ino) {
    if (!Reopen(false) || ::fstat(fd_, &mine) != 0) return;
  }
  if (mine.st_size > 0 && std::uintmax_t(mine.st_size) + line.size() > maxBytes_ && !Reopen(true)) return;
  if (!WriteAll(fd_, line)) Fail(std::string("cannot write (") + std::strerror(errno) + ")");
}

}  // namespace botyard
