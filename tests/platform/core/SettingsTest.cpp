// The settings store: integers by key, written atomically, surviving a restart, recovering from bad files.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gmock/gmock.h>

#include "platform/core/Settings.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

// Does not start an engine by itself: a restart is played by destroying one engine and starting
// another on the same folder.
class SettingsTest : public ::testing::Test {
 protected:
  // The caller owns the engine, and the settings are open only as long as it lives.
  std::unique_ptr<Engine> Start() {
    return std::make_unique<Engine>(
        EngineOptions{.contentFolder = TestContent("platform/core/content"), .dataFolder = folder.string()});
  }
  std::string FileText() const { return ReadFile(folder / "settings.json"); }
  // Used before Start, so it makes the folder itself. The stream is a temporary that closes at the
  // end of the statement, so the text is on disk before an engine reads it.
  void WriteFile(const std::string& text) {
    fs::create_directories(folder);
    std::ofstream(folder / "settings.json") << text;
  }

  TestFolder base{"settings"};
  fs::path folder = base / "data";  // made by the engine when missing
  LogCapture log;
};

TEST_F(SettingsTest, ValuesSurviveARestartAndAbsentKeysGiveTheirDefault) {
  {
    auto engine = Start();
    EXPECT_EQ(Settings::GetInt("Level", 1), 1);
    Settings::SetInt("Level", 4);
    // Both ends of the int range are accepted, and the later write wins.
    Settings::SetInt("Coin", -2147483647 - 1);
    Settings::SetInt("Coin", 2147483647);
  }
  EXPECT_EQ(Settings::GetInt("Level", 1), 1) << "closed with its engine";
  auto engine = Start();
  EXPECT_EQ(Settings::GetInt("Level", 1), 4);
  EXPECT_EQ(Settings::GetInt("Coin", 0), 2147483647);
  EXPECT_TRUE(Settings::HasKey("Coin"));
  Settings::DeleteKey("Coin");
  EXPECT_FALSE(Settings::HasKey("Coin"));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SettingsTest, EveryChangeIsOnDiskAtOnceAsOneJsonObjectWithNoTemporaryLeft) {
  auto engine = Start();
  Settings::SetInt("Session", 3);
  // Compares parsed values, so this check does not depend on the layout of the file.
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"Session", 3}}));
  Settings::SetInt("LevelUp", 1);
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"LevelUp", 1}, {"Session", 3}}));
  for (auto& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().filename(), "settings.json") << "a temporary file is left";
}

TEST_F(SettingsTest, AnUnreadableFileIsReportedMovedAsideAndReplacedByDefaults) {
  const std::string bad[] = {
      "{\"Level\": 3, \"Coin\": 12",           // truncated mid-write
      "",                                      // empty
      "[1, 2, 3]",                             // not an object
      "{\"Level\": \"three\"}",                // not an integer
      "{\"Level\": 1.5}",                      // not an integer
      "{\"Coin\": 99999999999}",               // beyond 32 bits
  };
  for (const std::string& text : bad) {
    log.Clear();
    // Starts each case from nothing, so a file moved aside by the case before cannot satisfy the
    // checks below.
    fs::remove_all(folder);
    WriteFile(text);
    auto engine = Start();
    EXPECT_EQ(Settings::GetInt("Level", 1), 1) << text;
    ASSERT_EQ(log.Errors().size(), 1u) << text;
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("settings"));
    EXPECT_TRUE(fs::exists(folder / "settings.json.bad")) << text;
    // The defaults are not written out; the file comes back only with the first change.
    EXPECT_FALSE(fs::exists(folder / "settings.json")) << text;
    Settings::SetInt("Level", 2);  // and the store works on
    EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"Level", 2}}));
  }
}

// Files that are not a plain, sane settings file are not ours to judge: they are reported and left exactly
// as they are, this run plays with the defaults, and nothing is written over them.
TEST_F(SettingsTest, AnOddFileIsReportedAndLeftUntouchedAndNothingIsWrittenOverIt) {
  struct Odd {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* says;
  };
  // Opening a pipe to read can block until a writer comes, and the device never ends, so the kind
  // of file has to be known before its content is read. The huge file is valid JSON padded with 2
  // MiB of spaces, so only its size can rule it out. The dangling link must be reported rather
  // than taken for a missing file.
  const std::vector<Odd> odd = {
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
      {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "not a regular file"},
      {"a huge file", [](const fs::path& p) { std::ofstream(p) << "{\"Level\": 3" << std::string(2 << 20, ' ') << "}"; },
       "too large"},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("/nonexistent/settings.json", p); }, "cannot open"},
  };
  for (const Odd& o : odd) {
    SCOPED_TRACE(o.what);
    log.Clear();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "settings.json";
    o.make(file);
    // Looks at the link itself and not at its target, so a link replaced by a regular file would
    // show up in the later comparison.
    const auto type = fs::symlink_status(file).type();
    {
      // The engine closes before the folder is inspected, so a write made on shutdown would be
      // noticed too.
      auto engine = Start();
      EXPECT_EQ(Settings::GetInt("Level", 1), 1);
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr(o.says));
      EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("left as it is"));
      Settings::SetInt("Level", 5);  // kept in memory for this run
      EXPECT_EQ(Settings::GetInt("Level", 1), 5);
    }
    EXPECT_EQ(fs::symlink_status(file).type(), type);
    EXPECT_FALSE(fs::exists(folder / "settings.json.bad"));
    size_t entries = 0;
    for (auto& e : fs::directory_iterator(folder)) entries += e.path().filename() != "settings.json";
    EXPECT_EQ(entries, 0u) << "no temporary or moved-aside file";
  }
}

// Two runs writing one folder at once never meet in a shared temporary file: each write is whole.
TEST_F(SettingsTest, WritesFromTwoProcessesNeverLeaveAPartialFile) {
  // The engine starts before the fork, so both processes begin with the same values and the same
  // folder. From then on each changes only its own copy in memory, and they meet only in the file.
  auto engine = Start();
  Settings::SetInt("Level", 1);
  const pid_t child = ::fork();
  if (child == 0) {
    // The child leaves through _exit, which runs no destructors, so the engine and the test folder
    // are left for the parent to clean up.
    for (int i = 0; i < 300; ++i) Settings::SetInt("Coin", i);
    ::_exit(0);
  }
  for (int i = 0; i < 300; ++i) {
    Settings::SetInt("Session", i);
    const std::string text = FileText();
    // With exceptions turned off, a partial file gives a discarded value, and the assertion can
    // then print the text.
    ASSERT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << text;
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Either process may have written last, so only the shape of the file is checked and not its
  // keys.
  EXPECT_TRUE(nlohmann::json::parse(FileText()).is_object());
}

TEST_F(SettingsTest, ASecondBadFileDoesNotOverwriteTheFirstOneMovedAside) {
  WriteFile("{oops");
  // The returned engine is destroyed at the end of the statement, so this is a complete start and
  // stop.
  Start();
  WriteFile("{again");
  Start();
  EXPECT_TRUE(fs::exists(folder / "settings.json.bad"));
  EXPECT_TRUE(fs::exists(folder / "settings.json.bad-1"));
}

TEST_F(SettingsTest, AMissingDataFolderIsCreated) {
  // Two levels of folders are missing, not one. The path has to change before Start, which passes
  // it to the engine.
  folder /= "nested/deeper";
  auto engine = Start();
  Settings::SetInt("Key", 0);
  // Fixes the exact layout: one space of indent and a newline at the end. A zero is stored like
  // any other value, not treated as absent.
  EXPECT_EQ(FileText(), "{\n \"Key\": 0\n}\n");
}

}  // namespace
}  // namespace botyard::test
