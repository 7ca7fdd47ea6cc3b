#include "platform/core/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace botyard {

namespace {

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

bool AppendFile::Open(const std::string& path, std::uintmax_t maxBytes, std::string& why) {
  Close();
  const int fd = OpenRegular(path, why);
  if (fd < 0) return false;
  fd_ = fd;
  path_ = path;
  maxBytes_ = maxBytes;
  return true;
}

void AppendFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool AppendFile::Reopen(bool rotate, std::string& why) {
  if (rotate) {
    const std::string previous = path_ + ".1";
    struct stat st {};
    const bool previousIsOurs = ::lstat(previous.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    if (!previousIsOurs || ::rename(path_.c_str(), previous.c_str()) != 0) {
      // Nowhere to keep the old lines: the file starts afresh where it is, still within its bound.
      if (::ftruncate(fd_, 0) == 0) return true;
      why = std::string("cannot rotate or empty it (") + std::strerror(errno) + ")";
      Close();
      return false;
    }
  }
  Close();
  fd_ = OpenRegular(path_, why);
  return fd_ >= 0;
}

bool AppendFile::Append(const std::string& line, std::string& why) {
  if (fd_ < 0) {
    why = "not open";
    return false;
  }
  struct stat mine {}, there {};
  if (::fstat(fd_, &mine) != 0) {
    why = std::strerror(errno);
    Close();
    return false;
  }
  // Another copy of the game rotated the file, or it was removed: go on in the file now at the path.
  if (::lstat(path_.c_str(), &there) != 0 || there.st_dev != mine.st_dev || there.st_ino != mine.st_ino) {
    if (!Reopen(false, why)) return false;
    if (::fstat(fd_, &mine) != 0) {
      why = std::strerror(errno);
      Close();
      return false;
    }
  }
  if (mine.st_size > 0 && std::uintmax_t(mine.st_size) + line.size() > maxBytes_ && !Reopen(true, why)) return false;
  if (!WriteAll(fd_, line)) {
    why = std::string("cannot write (") + std::strerror(errno) + ")";
    Close();
    return false;
  }
  return true;
}

}  // namespace botyard
