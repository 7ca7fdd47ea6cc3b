#pragma once
// Writes a whole file so that a reader, a second copy of the game or a power cut sees the old contents or the
// new ones, never a part: the data goes to a temporary file of this process's own, is flushed to the disk,
// renamed over the target, and the folder is flushed so the rename itself survives. Every file the project
// writes whole (settings, screenshots, run results) goes through here.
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

}  // namespace botyard
