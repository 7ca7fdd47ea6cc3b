#pragma once
// Reading a small file the player's data folder holds (settings, stars) without trusting it: only a regular
// file of sane size is read, opened without blocking so that a pipe or a device put in its place can never
// hang the start, and the checks are made on the opened file itself. A broken file is moved aside for a
// look rather than deleted.
#include <cstdint>
#include <string>

namespace botyard {

struct CarefulRead {
  enum class Outcome {
    Missing,     // nothing at the path: a first run
    Read,        // `text` holds the whole file
    Unreadable,  // something is there that must be left as it is (`why` says what)
  };
  Outcome outcome = Outcome::Missing;
  std::string text;
  std::string why;
};

CarefulRead ReadSmallRegularFile(const std::string& path, std::uintmax_t maxBytes);

// Renames the file to PATH.bad, or PATH.bad-N when that is taken. Returns the new name, or "" with `error`
// filled when the rename failed.
std::string MoveAside(const std::string& path, std::string* error);

}  // namespace botyard
