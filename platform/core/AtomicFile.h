#pragma once
// Writes a whole file so that a reader, a second copy of the game or a power cut sees the old contents or the
// new ones, never a part: the data goes to a temporary file of this process's own, is flushed to the disk,
// renamed over the target, and the folder is flushed so the rename itself survives. Every file the project
// writes whole (settings, screenshots, run results) goes through here.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace botyard {

// False, with `error` filled, when any step fails; the target is then left as it was.
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr);

// For a library that writes a file itself (a PNG encoder): write to TemporaryPathFor(path), then
// CommitTemporary flushes it, renames it over the target and flushes the folder (or removes it on failure).
std::string TemporaryPathFor(const std::string& path);
bool CommitTemporary(const std::string& temporary, const std::string& path, std::string* error = nullptr);

// A run killed mid-write leaves its temporary behind. Removes the temporaries of `path` (named as
// TemporaryPathFor names them) whose process is gone; a live process's temporary, or any other file, is left
// alone. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path);
// The file-system calls the writes above make, as one table, so that a test can stand in the write path and
// see which calls come in which order (or make one fail). The POSIX calls by default.
struct AtomicFileOps {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
};
const AtomicFileOps& PosixFileOps();
// Replaces the table for the whole process; null restores the POSIX calls. Not owned.
void SetAtomicFileOps(const AtomicFileOps* ops);

}  // namespace botyard
