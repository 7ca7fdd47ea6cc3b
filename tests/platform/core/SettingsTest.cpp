// The settings store: integers by key, written atomically, surviving a restart, recovering from bad files.
#include <signal.h>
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
#include "tests/support/OtherCopy.h"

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
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"Session", 3}}));
  Settings::SetInt("LevelUp", 1);
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"LevelUp", 1}, {"Session", 3}}));
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename() != DataLock::kFileName) {
      EXPECT_EQ(e.path().filename(), "settings.json") << "a temporary file is left";
    }
}

TEST_F(SettingsTest, AnUnreadableFileIsReportedMovedAsideAndReplacedByDefaults) {
  const std::string bad[] = {
      "{\"Level\": 3, \"Coin\": 12",           // truncated mid-write
      "",                                      // empty
      "[1, 2, 3]",                             // not an object
      "{\"Level\": \"three\"}",                // not an integer
      "{\"Level\": 1.5}",                      // not an integer
      "{\"Coin\": 99999999999}",               // beyond 32 bits
      "{\"SkinOwned\": 18446744073709551615}", // unsigned 64 bits, -1 if it wrapped round
      "{\"Coin\": 2147483648}",                // one past the largest
      "{\"Coin\": -2147483649}",               // one below the smallest
  };
  for (const std::string& text : bad) {
    log.Clear();
    fs::remove_all(folder);
    WriteFile(text);
    auto engine = Start();
    EXPECT_EQ(Settings::GetInt("Level", 1), 1) << text;
    ASSERT_EQ(log.Errors().size(), 1u) << text;
    EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("settings"));
    EXPECT_TRUE(fs::exists(folder / "settings.json.bad")) << text;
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
    const auto type = fs::symlink_status(file).type();
    {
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
    for (auto& e : fs::directory_iterator(folder))
      entries += e.path().filename() != "settings.json" && e.path().filename() != DataLock::kFileName;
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

// A second copy of the game on one folder, open on older progress, never writes it back over what the first
// copy stores: it plays on the values in memory and stores nothing until it takes the folder over, which it
// can once the first is gone (killed here), reading the first one's progress again.
TEST_F(SettingsTest, ASecondCopyOnTheFolderNeverWritesOverTheFirst) {
  const std::string data = folder.string();
  OtherCopy first([&] {
    Settings::Open(data);
    Settings::SetInt("Level", 2);
    Settings::SetInt("Coin", 16);
  });
  ASSERT_TRUE(first.Ready());
  const std::string won = FileText();
  auto engine = Start();
  EXPECT_TRUE(Settings::KeptElsewhere());
  EXPECT_EQ(Settings::GetInt("Level", 1), 2) << "the stored progress is read";
  EXPECT_THAT(log.Infos(), ::testing::Contains(::testing::HasSubstr("process " + std::to_string(first.Pid()))))
      << "says who keeps it";
  // Stale values, as a copy opened before the first won its level would have them.
  Settings::SetInt("Level", 1);
  Settings::SetInt("Coin", 10);
  { Settings::Batch batch; Settings::SetInt("SoundOn", 0); }
  Settings::DeleteKey("Coin");
  EXPECT_EQ(FileText(), won);
  EXPECT_FALSE(Settings::TakeOver()) << "the first copy still runs";
  EXPECT_EQ(FileText(), won);

  first.Kill();
  ASSERT_TRUE(Settings::TakeOver());
  EXPECT_FALSE(Settings::KeptElsewhere());
  EXPECT_EQ(Settings::GetInt("Level", 1), 2) << "read again, not this copy's stale level";
  EXPECT_EQ(Settings::GetInt("Coin", 0), 16);
  Settings::SetInt("SoundOn", 0);
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"Level", 2}, {"Coin", 16}, {"SoundOn", 0}}));
  EXPECT_TRUE(log.Errors().empty());
}

// Coins paid and what they bought are one change: a batch writes the file once, when it ends, and a kill
// before that leaves the file exactly as it was.
TEST_F(SettingsTest, AScratchWritesNothingAndEndsWithTheValuesAsTheyWere) {
  {
    auto engine = Start();
    Settings::SetInt("Coin", 5);
    const std::string before = FileText();
    Settings::BeginScratch();
    Settings::SetInt("Coin", 9);
    Settings::SetInt("Level", 2);
    { Settings::Batch batch; Settings::SetInt("Key", 3); }
    Settings::DeleteKey("Coin");
    Settings::Assume({{"Coin", 1}, {"LevelUp", 1}});
    EXPECT_EQ(Settings::GetInt("LevelUp"), 1) << "played on from the values assumed";
    EXPECT_EQ(FileText(), before);
    Settings::EndScratch();
    EXPECT_EQ(Settings::All(), (std::map<std::string, int32_t>{{"Coin", 5}}));
    EXPECT_EQ(FileText(), before);
    Settings::SetInt("Coin", 6);  // after it, changes are stored again
    Settings::BeginScratch();
    Settings::SetInt("Coin", 7);
  }
  auto engine = Start();  // closed in the middle of a scratch: nothing of it was kept
  EXPECT_EQ(Settings::GetInt("Coin"), 6);
  EXPECT_FALSE(Settings::InScratch());
}

TEST_F(SettingsTest, ABatchStoresSeveralKeysInOneWriteOrNotAtAll) {
  auto engine = Start();
  Settings::SetInt("Coin", 300);
  const std::string before = FileText();
  {
    Settings::Batch purchase;
    Settings::SetInt("Coin", 50);
    {
      Settings::Batch inner;  // a batch inside another joins it
      Settings::SetInt("SkinOwned", 3);
    }
    EXPECT_EQ(FileText(), before) << "written before the outermost batch ended";
    Settings::SetInt("SkinIndex", 1);
    EXPECT_EQ(Settings::GetInt("Coin"), 50) << "read back at once inside the batch";
    EXPECT_EQ(FileText(), before);
  }
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"Coin", 50}, {"SkinIndex", 1}, {"SkinOwned", 3}}));
  {
    // A batch that changes nothing writes nothing: the file is not replaced (each write is a new file).
    struct stat st {};
    ASSERT_EQ(::stat((folder / "settings.json").c_str(), &st), 0);
    const ino_t was = st.st_ino;
    { Settings::Batch nothing; }
    ASSERT_EQ(::stat((folder / "settings.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, was) << "rewritten by a batch of no changes";
  }

  const pid_t child = ::fork();
  if (child == 0) {
    Settings::Batch purchase;
    Settings::SetInt("Coin", 0);
    Settings::SetInt("SkinOwned", 7);
    ::raise(SIGKILL);  // between the writes of a purchase
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json({{"Coin", 50}, {"SkinIndex", 1}, {"SkinOwned", 3}}));
}

// Killed runs leave their temporaries; the next start removes those of processes that are gone, and nothing
// else: not a live run's, not a file of another name, not a folder.
TEST_F(SettingsTest, TemporariesOfDeadRunsAreRemovedAtStart) {
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const pid_t alive = ::fork();
  if (alive == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string d = std::to_string(dead), a = std::to_string(alive);
  fs::create_directories(folder);
  WriteFile("{\"Level\": 3}");
  const std::vector<std::string> stale = {"settings.json.tmp-" + d + "-0", "settings.json.tmp-" + d + "-17"};
  const std::vector<std::string> kept = {"settings.json.tmp-" + a + "-0",  "settings.json.tmp-" + d,
                                         "settings.json.tmp-" + d + "-1x", "other.json.tmp-" + d + "-0",
                                         "settings.json.tmp--0",            "settings.json.bad"};
  for (const auto& name : stale) std::ofstream(folder / name) << "{\"Lev";
  for (const auto& name : kept) std::ofstream(folder / name) << "{\"Lev";
  fs::create_directories(folder / ("settings.json.tmp-" + d + "-5"));
  std::ofstream(folder / "linked.txt") << "keep";
  fs::create_symlink(folder / "linked.txt", folder / ("settings.json.tmp-" + d + "-6"));
  auto engine = Start();
  ::kill(alive, SIGKILL);
  ::waitpid(alive, nullptr, 0);
  EXPECT_EQ(Settings::GetInt("Level", 1), 3);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::is_directory(folder / ("settings.json.tmp-" + d + "-5")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / ("settings.json.tmp-" + d + "-6")))) << "a link is not ours";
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
