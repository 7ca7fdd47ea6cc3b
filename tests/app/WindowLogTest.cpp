// Where the log's lines go: in a window the terminal shows errors (information too with --log) and the log
// file in the data folder has every line; a headless run prints every line and keeps no file. The window is
// SDL's offscreen one.
#include <filesystem>

#include <gmock/gmock.h>

#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class WindowLogTest : public ::testing::Test {
 protected:
  WindowLogTest() {
    dir.Write("content/build.json", R"({"scenes": ["quiet"]})");
    // One information line a little after the start, and a content error at the load.
    dir.Write("content/scenes/quiet.json", R"({"objects": [
      {"name": "Clock", "components": [{"type": "TimedLog", "text": "Swipe in Direction: Left", "delay": 0.1}]},
      {"name": "Odd", "components": [{"type": "NoSuchType"}]}]})");
  }
  GameRun Run(const std::string& args) {
    return RunGame("--content " + (dir / "content").string() + " --data-dir " + data.string() +
                       " --seconds 0.5 " + args,
                   dir,
                   // The window's GL driver keeps allocations of its own past SDL_Quit: not ours to free, and
                   // not what this test is about (a sanitizer build would report them).
                   "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                   "ASAN_OPTIONS=detect_leaks=0 " +
                       std::string(BOTYARD_BINARY));
  }
  const TestFolder dir{"window-log"};
  const fs::path data = dir / "data";
  const fs::path logFile = data / "botyard.log";
};

TEST_F(WindowLogTest, InAWindowTheTerminalShowsErrorsAndTheLogFileEveryLine) {
  struct Case {
    const char* args;
    bool infoOnTerminal;
    bool file;
  };
  const Case cases[] = {{"", false, true}, {"--log", true, true}, {"--headless", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove_all(data);
    const GameRun r = Run(c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("error: content: [scenes/quiet.json] Odd.NoSuchType"));
    if (c.infoOnTerminal) EXPECT_THAT(r.err, HasSubstr("\nSwipe in Direction: Left\n"));
    else EXPECT_THAT(r.err, Not(HasSubstr("Swipe in Direction")));
    if (!c.file) {
      EXPECT_FALSE(fs::exists(logFile));
      continue;
    }
    const std::string log = ReadFile(logFile);
    EXPECT_THAT(log, HasSubstr(" Swipe in Direction: Left\n"));
    EXPECT_THAT(log, HasSubstr(" error: content: [scenes/quiet.json] Odd.NoSuchType"));
  }
}

TEST_F(WindowLogTest, ALogPathThatIsNotAFileIsLeftAloneAndTheGameStillRuns) {
  fs::create_directories(logFile / "keep");
  const GameRun r = Run("");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr(logFile.string() + ": not a regular file"));
  EXPECT_TRUE(fs::is_directory(logFile / "keep"));
  EXPECT_THAT(r.err, Not(HasSubstr("Swipe in Direction")));
}

}  // namespace
}  // namespace botyard::test
