// Odd data folders, through the binary and the real game scene: a folder that cannot be used stops the run at
// once with one clear line and touches nothing; odd files inside a usable folder are reported, left where they
// are, and the game plays on with its defaults.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>

#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class BadDataFolderTest : public ::testing::Test {
 protected:
  GameRun Run(const fs::path& data) const {
    return RunGame("--headless --scene game --seconds 3 --data-dir " + data.string(), dir);
  }
  // Every entry under a folder with its kind, so that "nothing touched" can be compared.
  static std::string Listing(const fs::path& root) {
    std::ostringstream out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      out << fs::relative(it->path(), root).string() << ":" << int(it->symlink_status().type()) << "\n";
    return out.str();
  }

  const TestFolder dir{"bad-data"};
};

TEST_F(BadDataFolderTest, AFolderThatCannotBeUsedStopsTheRunWithOneLineAndTouchesNothing) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a regular file", [](const fs::path& d) { std::ofstream(d / "f") << "mine"; return d / "f"; }},
      {"a folder beneath a file", [](const fs::path& d) { std::ofstream(d / "f") << "mine"; return d / "f/data"; }},
      {"a dangling link", [](const fs::path& d) { fs::create_symlink(d / "nowhere", d / "l"); return d / "l"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "case");
    fs::create_directories(dir / "case");
    const fs::path data = c.make(dir / "case");
    const std::string before = Listing(dir / "case");
    const GameRun r = Run(data);
    EXPECT_EQ(r.code, 2);
    EXPECT_THAT(r.err, ::testing::HasSubstr("cannot create data folder"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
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
  const std::string broken = "{\"Level\": 3,";
  const Case cases[] = {
      {"the save file is a folder", [](const fs::path& d) { fs::create_directories(d / "file.data/x"); }, "file.data",
       "file.data/x"},
      {"settings.json is a folder", [](const fs::path& d) { fs::create_directories(d / "settings.json/x"); },
       "not a regular file", "settings.json/x"},
      {"a broken settings.json whose moved-aside names are taken by folders",
       [&](const fs::path& d) {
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
    const GameRun r = Run(data);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.says));
    EXPECT_THAT(r.err, ::testing::Not(::testing::HasSubstr("runtime error")));
    if (fs::is_regular_file(data / c.kept)) {
      EXPECT_EQ(ReadFile(data / c.kept), broken);
    } else {
      EXPECT_TRUE(fs::is_directory(data / c.kept));
    }
  }
}

}  // namespace
}  // namespace botyard::test
