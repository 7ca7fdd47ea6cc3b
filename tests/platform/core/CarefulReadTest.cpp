// Reading a small file of the data folder without trusting it, and moving a broken one aside.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/CarefulRead.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using Outcome = CarefulRead::Outcome;

TEST(CarefulReadTest, OnlyARegularFileOfSaneSizeIsRead) {
  TestFolder dir("careful-read");
  std::ofstream(dir / "small") << "{\"a\": 1}";
  std::ofstream(dir / "large") << std::string(2048, 'x');
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  fs::create_symlink(dir / "small", dir / "link");
  struct Case {
    const char* name;
    Outcome outcome;
    const char* why;  // a part of the reason given
  };
  const Case cases[] = {
      {"small", Outcome::Read, ""},       {"link", Outcome::Read, ""},  // a link to a regular file is read
      {"missing", Outcome::Missing, ""},  {"large", Outcome::Unreadable, "too large"},
      {"folder", Outcome::Unreadable, "not a regular file"},
      {"pipe", Outcome::Unreadable, "not a regular file"},  // never blocks on it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CarefulRead r = ReadSmallRegularFile((dir / c.name).string(), 1024);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
    EXPECT_EQ(r.text, c.outcome == Outcome::Read ? "{\"a\": 1}" : "");
  }
}

TEST(CarefulReadTest, ABrokenFileIsMovedAsideWithoutReplacingAnEarlierOne) {
  TestFolder dir("careful-read");
  const std::string path = (dir / "stars.json").string();
  for (const char* expected : {".bad", ".bad-1", ".bad-2"}) {
    std::ofstream(path) << expected;
    std::string error;
    EXPECT_EQ(MoveAside(path, &error), path + expected) << error;
    EXPECT_FALSE(fs::exists(path));
  }
  EXPECT_EQ(ReadFile(path + ".bad"), ".bad") << "the first one kept";
  std::string error;
  EXPECT_EQ(MoveAside((dir / "missing").string(), &error), "");
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace botyard::test
