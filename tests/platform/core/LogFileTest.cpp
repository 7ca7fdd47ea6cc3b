// The log file: every line stamped and appended, bounded by rotation, and nothing written that is not a regular
// file of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>

#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::istringstream in(ReadFile(file));
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class LogFileTest : public ::testing::Test {
 protected:
  const TestFolder dir{"logfile"};
  const fs::path path = dir / "botyard.log";
  LogCapture quiet;  // keeps the lines off the test's stderr
};

TEST_F(LogFileTest, EveryLineIsStampedAndAppendedAfterWhatAnEarlierRunWrote) {
  dir.Write("botyard.log", "2027-01-02 10:00:00 an earlier run\n");
  {
    LogFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path.string(), &error)) << error;
    Log::Info("Swipe in Direction: Left");
    Log::Error("content: [scene] somewhere: something");
  }
  Log::Info("after the close");
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u) << ReadFile(path);
  EXPECT_EQ(lines[0], "2027-01-02 10:00:00 an earlier run");
  const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (.*))");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[1], m, stamp)) << lines[1];
  EXPECT_EQ(m[1], "Swipe in Direction: Left");
  ASSERT_TRUE(std::regex_match(lines[2], m, stamp)) << lines[2];
  EXPECT_EQ(m[1], "error: content: [scene] somewhere: something");
}

// A bound of 1000 bytes and lines of about 70: the file rotates to .1 before it would pass the bound, the two
// hold the newest lines in order, and neither ever goes past it. A file already full rotates at its next line.
TEST_F(LogFileTest, TheFileRotatesBeforeItPassesItsBoundAndKeepsTheNewestLines) {
  constexpr std::uintmax_t kBound = 1000;
  dir.Write("botyard.log", std::string(kBound - 10, 'x') + "\n");
  LogFile file;
  ASSERT_TRUE(file.Open(path.string(), nullptr, kBound));
  for (int i = 0; i < 200; ++i) {
    Log::Info("line " + std::to_string(i) + std::string(40, '.'));
    ASSERT_LE(fs::file_size(path), kBound) << i;
    if (fs::exists(dir / "botyard.log.1")) {
      ASSERT_LE(fs::file_size(dir / "botyard.log.1"), kBound) << i;
    }
  }
  std::vector<std::string> kept = Lines(dir / "botyard.log.1");
  for (const std::string& line : Lines(path)) kept.push_back(line);
  ASSERT_GT(kept.size(), 10u);
  for (size_t k = 0; k < kept.size(); ++k)
    EXPECT_THAT(kept[k], ::testing::HasSubstr(" line " + std::to_string(200 - kept.size() + k) + "."));
}

// The bound holds to the byte: a line as long as the bound is cut to fit it with its newline, lines that fill
// the file exactly stay together in it, and a bound too small for any line is raised to one that holds a line.
TEST_F(LogFileTest, TheBoundHoldsToTheByteAndIsNeverTooSmallForALine) {
  constexpr std::uintmax_t kBound = 300;
  constexpr size_t kStamp = 20;  // "2027-01-03 05:52:01 "
  {
    SCOPED_TRACE("one line as long as the bound");
    LogFile file;
    ASSERT_TRUE(file.Open(path.string(), nullptr, kBound));
    Log::Info(std::string(kBound - kStamp, 'a'));
    EXPECT_EQ(fs::file_size(path), kBound);
    EXPECT_FALSE(fs::exists(dir / "botyard.log.1"));
  }
  {
    SCOPED_TRACE("two lines that fill the bound exactly");
    fs::remove(path);
    LogFile file;
    ASSERT_TRUE(file.Open(path.string(), nullptr, kBound));
    const size_t text = kBound / 2 - kStamp - 1;
    Log::Info(std::string(text, 'b'));
    Log::Info(std::string(text, 'c'));
    EXPECT_EQ(fs::file_size(path), kBound);
    EXPECT_FALSE(fs::exists(dir / "botyard.log.1")) << "rotated with room for the line";
    EXPECT_EQ(Lines(path).size(), 2u);
  }
  {
    SCOPED_TRACE("a bound of ten bytes");
    fs::remove(path);
    LogFile file;
    ASSERT_TRUE(file.Open(path.string(), nullptr, 10));
    Log::Info("Swipe in Direction: Left");
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::EndsWith(" Swipe in Direction: Left"));
  }
}

// Whatever stands at the log's path and is not a regular file is left exactly as it is, and nothing is
// written through it.
TEST_F(LogFileTest, APathThatIsNotARegularFileIsLeftAlone) {
  const fs::path target = dir / "elsewhere.txt";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<bool()> untouched;
  };
  const Case cases[] = {
      {"a folder", [&] { fs::create_directories(path / "inside"); },
       [&] { return fs::is_directory(path) && fs::exists(path / "inside"); }},
      {"a link to a file",
       [&] {
         dir.Write("elsewhere.txt", "keep\n");
         fs::create_symlink(target, path);
       },
       [&] { return fs::is_symlink(path) && ReadFile(target) == "keep\n"; }},
      {"a link to nowhere", [&] { fs::create_symlink(target, path); },
       [&] { return fs::is_symlink(path) && !fs::exists(target); }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       [&] { return fs::is_fifo(fs::symlink_status(path)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(path);
    fs::remove(target);
    c.make();
    LogFile file;
    std::string error;
    EXPECT_FALSE(file.Open(path.string(), &error));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_THAT(error, ::testing::HasSubstr(path.string()));
    EXPECT_THAT(error, ::testing::HasSubstr("not a regular file"));
    Log::Info("nowhere to go");
    EXPECT_TRUE(c.untouched());
  }
}

// The old lines have nowhere to go when botyard.log.1 is not a file of the log's (a folder, a link): it is left
// alone, and the log starts afresh in place, still within its bound.
TEST_F(LogFileTest, ARotationOntoSomethingElseEmptiesTheLogInPlaceInstead) {
  constexpr std::uintmax_t kBound = 400;
  const fs::path previous = dir / "botyard.log.1";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<bool()> untouched;
  };
  const Case cases[] = {
      {"a folder", [&] { fs::create_directories(previous / "keep"); },
       [&] { return fs::exists(previous / "keep"); }},
      {"a link",
       [&] {
         dir.Write("elsewhere.txt", "keep\n");
         fs::create_symlink(dir / "elsewhere.txt", previous);
       },
       [&] { return fs::is_symlink(previous) && ReadFile(dir / "elsewhere.txt") == "keep\n"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(previous);
    fs::remove(path);
    c.make();
    LogFile file;
    ASSERT_TRUE(file.Open(path.string(), nullptr, kBound));
    for (int i = 0; i < 40; ++i) {
      Log::Info("line " + std::to_string(i) + std::string(40, '.'));
      ASSERT_LE(fs::file_size(path), kBound) << i;
    }
    EXPECT_TRUE(c.untouched());
    EXPECT_THAT(Lines(path).back(), ::testing::HasSubstr(" line 39."));
  }
}

// Another copy of the game rotated the log (or someone removed it): the next line goes to the file now at
// the path, not into the old one.
TEST_F(LogFileTest, ALogMovedAwayUnderTheGameIsStartedAgainAtItsPath) {
  LogFile file;
  ASSERT_TRUE(file.Open(path.string()));
  Log::Info("first");
  fs::rename(path, dir / "moved.log");
  Log::Info("second");
  ASSERT_EQ(Lines(dir / "moved.log").size(), 1u);
  const std::vector<std::string> lines = Lines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::EndsWith(" second"));
}

}  // namespace
}  // namespace botyard::test
