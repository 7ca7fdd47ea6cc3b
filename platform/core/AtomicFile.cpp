#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace botyard {

namespace {
std::atomic<unsigned> gSerial{0};
std::atomic<const AtomicFileOps*> gOps{nullptr};

const AtomicFileOps& Ops() {
  const AtomicFileOps* ops = gOps.load();
  return ops ? *ops : PosixFileOps();
}

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what + " (" + std::strerror(errno) + ")";
  return false;
}
}  // namespace

const AtomicFileOps& PosixFileOps() {
  static const AtomicFileOps posix{
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      [](int fd, const void* data, size_t size) { return ::write(fd, data, size); },
      [](int fd) { return ::fsync(fd); },
      [](int fd) { return ::close(fd); },
      [](const char* from, const char* to) { return std::rename(from, to); },
      [](const char* path) { return ::unlink(path); },
  };
  return posix;
}

void SetAtomicFileOps(const AtomicFileOps* ops) { gOps.store(ops); }

std::string TemporaryPathFor(const std::string& path) {
  // Unique per process and per call: two copies of the game on one folder never share a temporary file.
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(gSerial++);
}

bool CommitTemporary(const std::string& tmp, const std::string& path, std::string* error) {
  const AtomicFileOps& ops = Ops();
  const int fd = ops.open(tmp.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0 || ops.fsync(fd) != 0) {
    if (fd >= 0) ops.close(fd);
    ops.unlink(tmp.c_str());
    return Fail(error, "cannot flush " + tmp);
  }
  ops.close(fd);
  if (ops.rename(tmp.c_str(), path.c_str()) != 0) {
    ops.unlink(tmp.c_str());
    return Fail(error, "cannot rename " + tmp + " to " + path);
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  // Without this the rename may still be lost in a power cut. Some file systems do not flush folders:
  // that is not worth failing a write that has happened.
  if (const int dir = ops.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); dir >= 0) {
    ops.fsync(dir);
    ops.close(dir);
  }
  return true;
}

namespace {
// The pid in "<name>.tmp-<pid>-<serial>", or 0 when the name is not one of ours.
pid_t TemporaryOwner(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  size_t i = prefix.size();
  long pid = 0;
  const size_t pidStart = i;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && i - pidStart < 10; ++i) pid = pid * 10 + (name[i] - '0');
  if (i == pidStart || i >= name.size() || name[i] != '-' || pid <= 0 || pid > (1L << 30)) return 0;
  const size_t serialStart = ++i;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
  }
  if (i == serialStart || i != name.size()) return 0;
  return pid_t(pid);
}

bool ProcessIsGone(pid_t pid) {
  // EPERM: it lives, under another user.
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}
}  // namespace

int RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = target.filename().string() + ".tmp-";
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = TemporaryOwner(it->path().filename().string(), prefix);
    if (owner == 0 || owner == ::getpid() || !ProcessIsGone(owner)) continue;
    // Only a plain file: a folder or a link of that name is not something this code wrote.
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error) {
  const AtomicFileOps& ops = Ops();
  const std::string tmp = TemporaryPathFor(path);
  const int fd = ops.open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error, "cannot create " + tmp);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ops.write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ops.close(fd);
      ops.unlink(tmp.c_str());
      return Fail(error, "cannot write " + tmp);
    }
    done += size_t(n);
  }
  ops.close(fd);
  return CommitTemporary(tmp, path, error);
}

}  // namespace botyard
