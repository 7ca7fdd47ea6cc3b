#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace botyard {

namespace {
std::atomic<unsigned> gSerial{0};

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + " (" + std::strerror(errno) + ")";
  return false;
}
}  // namespace

std::string TemporaryPathFor(const std::string& path) {
  // Unique per process and per call: two copies of the game on one folder never share a temporary file.
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gSerial++);
}

bool CommitTemporary(const std::string& tmp, const std::string& path, std::string* error) {
  const int fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return Fail(error, "cannot flush " + tmp);
  }
  ::close(fd);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return Fail(error, "cannot rename " + tmp + " to " + path);
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  // Without this the rename may still be lost in a power cut. Some file systems do not flush folders:
  // that is not worth failing a write that has happened.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
  const std::string tmp = TemporaryPathFor(path);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + tmp);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return Fail(error, "cannot write " + tmp);
    }
    done += size_t(n);
  }
  ::close(fd);
  return CommitTemporary(tmp, path, error);
}

}  // namespace botyard
