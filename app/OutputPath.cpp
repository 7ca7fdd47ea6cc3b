/*
 * Turns the path given for an output option into a canonical one, or refuses it with an empty
 * string and a message. What already exists is resolved through its links; for a new file only the
 * folder is resolved. The comparison with the data folder comes last, because it holds only
 * between two canonical paths.
 */
#include "app/OutputPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace botyard {

namespace fs = std::filesystem;

namespace {

// Compares whole path parts, not characters, so /a/data2/x is not inside /a/data. A path equal to
// the folder counts as inside, and an empty folder would contain every path.
bool Inside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin();
  for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // the trailing "" of a folder written with a final separator
    if (f == file.end() || *f != *d) return false;
  }
  return true;
}

const char* Kind(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    case fs::file_type::fifo: return "a pipe";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

}  // namespace

std::string OutputPath::Resolve(const std::string& option, const std::string& path, const std::string& dataFolder,
                                bool regularOnly, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = option + ": " + why;
    return std::string();
  };
  std::error_code ec;
  const fs::path given = fs::absolute(path, ec);
  if (ec || path.empty()) return refuse("cannot use \"" + path + "\"" + (ec ? ": " + ec.message() : ""));
  // Looks at the link itself without following it, so a dangling link is not mistaken for a free
  // name.
  const fs::file_status link = fs::symlink_status(given, ec);
  if (ec && link.type() != fs::file_type::not_found)
    return refuse("cannot use " + given.string() + ": " + ec.message());
  fs::path target;
  if (fs::exists(link)) {
    const fs::file_status what = fs::status(given, ec);
    if (fs::is_symlink(link) && !fs::exists(what))
      return refuse(given.string() + " is a link to nothing; it is not written over");
    if (regularOnly && !fs::is_regular_file(what))
      return refuse(given.string() + (fs::is_symlink(link) ? " links to " : " is ") + Kind(what.type()) +
                    ", not a regular file; it is not written over");
    target = fs::canonical(given, ec);
  } else {
    if (!given.has_filename()) return refuse("\"" + path + "\" names no file");
    const fs::path folder = given.parent_path();
    if (!fs::is_directory(folder, ec)) return refuse("cannot write " + given.string() + ": no folder " + folder.string());
    // The file does not exist yet and canonical() needs an existing path, so the name is appended
    // to the resolved folder.
    target = fs::canonical(folder, ec) / given.filename();
  }
  if (ec) return refuse("cannot use " + given.string() + ": " + ec.message());
  // The weak form also accepts a folder whose last parts do not exist.
  const fs::path data = fs::weakly_canonical(dataFolder, ec);
  if (ec) return refuse("cannot resolve the data folder " + dataFolder + ": " + ec.message());
  if (!dataFolder.empty() && Inside(target, data))
    return refuse(target.string() + " is inside the data folder " + data.string() +
                  ", which holds the game's own stores; write it elsewhere");
  return target.string();
}

}  // namespace botyard
