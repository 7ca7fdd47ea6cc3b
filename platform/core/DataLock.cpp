#include "platform/core/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace botyard {

#ifdef __EMSCRIPTEN__

namespace {
// The page's writer (pre.js): 1 while this tab holds the Web Lock of the stored folder, or when `folder` is not
// the stored one. `claim` asks for it: the lock, once handed over and the stored folder read in again, is
// this tab's from then on (1); until then the tab holding it is asked to hand it over (0).
EM_JS(int, BotyardWriterHolds, (const char* folder, int claim), {
  var writer = Module['botyardWriter'];
  if (!writer || !writer.guards(UTF8ToString(folder))) return 1;
  return (claim ? writer.claim() : writer.held()) ? 1 : 0;
});

constexpr const char* kElsewhere = "Botyard is open in another tab of this browser";
}  // namespace

bool DataLock::TryHold(const std::string& folder, std::string* why) {
  folder_ = folder;
  if (BotyardWriterHolds(folder.c_str(), 0)) return true;
  if (why) *why = kElsewhere;
  return false;
}

bool DataLock::TakeOver(std::string* why) {
  if (folder_.empty() || BotyardWriterHolds(folder_.c_str(), 1)) return true;
  if (why) *why = kElsewhere;
  return false;
}

bool DataLock::Held() const { return !folder_.empty() && BotyardWriterHolds(folder_.c_str(), 0); }

void DataLock::Release() {
  folder_.clear();
  fd_ = -1;
  held_ = false;
}

#else

bool DataLock::TryHold(const std::string& folder, std::string* why) {
  if (fd_ >= 0 && folder == folder_) return true;
  Release();
  folder_ = folder;
  const std::string path = folder + "/" + kFileName;
  // Never through a link: the lock is a file of this folder's own.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    if (why) *why = "no lock can be kept in " + path + " (" + std::strerror(errno) + ")";
    held_ = true;
    return true;
  }
  int got;
  do got = ::flock(fd, LOCK_EX | LOCK_NB);
  while (got != 0 && errno == EINTR);
  if (got != 0) {
    const int error = errno;
    std::string holder;
    char buf[32];
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n > 0) holder.assign(buf, size_t(n));
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    ::close(fd);
    if (error != EWOULDBLOCK) {
      // A file system without locks (ENOLCK): nothing can be known of other copies.
      if (why) *why = "no lock can be kept on " + path + " (" + std::strerror(error) + ")";
      held_ = true;
      return true;
    }
    if (why) *why = "another copy of the game has " + folder + (holder.empty() ? "" : " (process " + holder + ")");
    held_ = false;
    return false;
  }
  // Who holds it, for the message of the next copy; the lock is the flock, not this text.
  const std::string pid = std::to_string(::getpid()) + "\n";
  const bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
  (void)noted;
  fd_ = fd;
  held_ = true;
  return true;
}

bool DataLock::TakeOver(std::string* why) {
  if (folder_.empty()) return true;
  const std::string folder = folder_;
  return TryHold(folder, why);
}

bool DataLock::Held() const { return held_ && !folder_.empty(); }

void DataLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
  fd_ = -1;
  held_ = false;
  folder_.clear();
}

#endif

}  // namespace botyard
