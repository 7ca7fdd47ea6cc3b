/*
 * Reads a whole file within a size bound, and renames a file to a free name beside it. The reader
 * checks the opened descriptor and hands over text only after reaching the end within the bound.
 */
#include "platform/core/CarefulRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace botyard {

namespace fs = std::filesystem;

CarefulRead ReadSmallRegularFile(const std::string& path, std::uintmax_t maxBytes) {
  CarefulRead r;
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link counts as present and is reported
  // as Unreadable, not Missing.
  if (!fs::exists(fs::symlink_status(path, ec)) && !fs::exists(path, ec)) return r;
  // Set ahead of the checks, so each early return below needs to give only its reason.
  r.outcome = CarefulRead::Outcome::Unreadable;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.why = std::string("cannot open (") + std::strerror(errno) + ")";
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.why = "not a regular file";
    return r;
  }
  if (std::uintmax_t(st.st_size) > maxBytes) {
    ::close(fd);
    r.why = "too large (" + std::to_string(st.st_size) + " bytes)";
    return r;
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
    if (text.size() > maxBytes) break;  // it grew while being read
  }
  ::close(fd);
  if (readFailed || text.size() > maxBytes) {
    r.why = readFailed ? "cannot be read" : "too large";
    return r;
  }
  r.outcome = CarefulRead::Outcome::Read;
  r.text = std::move(text);
  return r;
}

std::string MoveAside(const std::string& path, std::string* error) {
  std::error_code ec;
  std::string aside = path + ".bad";
  // Dangling links count as taken too. With .bad and .bad-1 present, the file becomes .bad-2.
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = path + ".bad-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (!ec) return aside;
  if (error) *error = ec.message();
  return {};
}

}  // namespace botyard
