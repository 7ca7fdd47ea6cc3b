// Odd data folders, through the binary and the real game scene: a folder that cannot be used stops the run at
// once with one clear line and touches nothing; odd files inside a usable folder are reported, left where they
// are, and the game plays on with its defaults.
#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class BadDataFolderTest : public ::testing::Test {
 protected:
  // The process id in the name keeps test processes that run at the same time apart, and clearing
  // first drops what an earlier process with the same id left.
  BadDataFolderTest() : dir(fs::temp_directory_path() / ("botyard-bad-data-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~BadDataFolderTest() override { fs::remove_all(dir); }

  struct Result {
    int code = -1;
    std::string err;
  };
  // Runs the binary for three game seconds on the given data folder and returns its exit code with
  // all it wrote to stderr. A run that did not exit normally, for example one ended by a signal,
  // gives -1, which no expected code matches.
  Result Run(const fs::path& data) const {
    // Beside the case folder, not in it, so the captured output stays out of the listings that are
    // compared.
    const fs::path errFile = dir / "stderr.txt";
    const std::string cmd = std::string(BOTYARD_BINARY) + " --headless --scene game --seconds 3 --data-dir " +
                            data.string() + " > /dev/null 2> " + errFile.string();
    const int status = std::system(cmd.c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(errFile);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
  }
  // Every entry under a folder with its kind, so that "nothing touched" can be compared.
  static std::string Listing(const fs::path& root) {
    std::ostringstream out;
    std::error_code ec;
    // Passing an error code keeps the walk from throwing: on an error the iterator becomes the end
    // iterator and the loop stops. Links are listed as links and not followed, so a dangling one
    // shows up too.
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      out << fs::relative(it->path(), root).string() << ":" << int(it->symlink_status().type()) << "\n";
    return out.str();
  }

  fs::path dir;
};

TEST_F(BadDataFolderTest, AFolderThatCannotBeUsedStopsTheRunWithOneLineAndTouchesNothing) {
  struct Case {
    const char* what;
    // Sets up the odd path in an empty case folder and returns what to pass as the data folder.
    std::function<fs::path(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a regular file", [](const fs::path& d) { std::ofstream(d / "f") << "mine"; return d / "f"; }},
      {"a folder beneath a file", [](const fs::path& d) { std::ofstream(d / "f") << "mine"; return d / "f/data"; }},
      {"a dangling link", [](const fs::path& d) { fs::create_symlink(d / "nowhere", d / "l"); return d / "l"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two cases write a file of the same name, so each starts from an empty folder.
    fs::remove_all(dir / "case");
    fs::create_directories(dir / "case");
    const fs::path data = c.make(dir / "case");
    const std::string before = Listing(dir / "case");
    const Result r = Run(data);
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, ::testing::HasSubstr("cannot create data folder"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // For the dangling link this also shows that the run did not create the link's destination: a
    // new "nowhere" would add a line to the listing.
    EXPECT_EQ(Listing(dir / "case"), before);
  }
}

TEST_F(BadDataFolderTest, OddFilesInAUsableFolderAreReportedLeftAloneAndTheGamePlaysOn) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* says;
    const char* kept;  // what is still there afterwards, as it was: a folder, or the broken text
  };
  // Cut off after the comma, so it cannot be parsed as JSON.
  const std::string broken = "{\"Level\": 3,";
  const Case cases[] = {
      {"the save file is a folder", [](const fs::path& d) { fs::create_directories(d / "file.data/x"); }, "file.data",
       "file.data/x"},
      {"settings.json is a folder", [](const fs::path& d) { fs::create_directories(d / "settings.json/x"); },
       "not a regular file", "settings.json/x"},
      {"a broken settings.json whose moved-aside names are taken by folders",
       [&](const fs::path& d) {
         // Folders take the first three names, so the broken file has to end up at the next one,
         // settings.json.bad-3, with its text unchanged.
         std::ofstream(d / "settings.json") << broken;
         for (const char* name : {"settings.json.bad", "settings.json.bad-1", "settings.json.bad-2"})
           fs::create_directories(d / name / "x");
       },
       "moved aside to", "settings.json.bad-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = dir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    c.make(data);
    const Result r = Run(data);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.says));
    // The words an undefined-behaviour sanitizer prints with its reports, in builds that have it.
    EXPECT_THAT(r.err, ::testing::Not(::testing::HasSubstr("runtime error")));
    // Only the moved-aside case keeps a regular file, whose text is compared. For the others the
    // inner folder must remain; a path that is gone altogether also lands in the else branch and
    // fails there.
    if (fs::is_regular_file(data / c.kept)) {
      std::ifstream in(data / c.kept);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str(), broken);
    } else {
      EXPECT_TRUE(fs::is_directory(data / c.kept));
    }
  }
}

}  // namespace
}  // namespace botyard::test
