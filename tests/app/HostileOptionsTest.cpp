// Options and content a hostile user or an unlucky player may give the binary: no option writes among the
// data folder's files or over anything but a regular file, file system errors and content with nothing to
// play end the run with one "botyard:" line and exit code 2, and nothing of the player's is touched.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string kProgress = "{\"Coin\":777,\"Level\":9,\"LevelIndex\":8,\"Session\":9}";

int BotyardLines(const std::string& err) {
  int n = 0;
  for (size_t at = err.find("botyard: "); at != std::string::npos; at = err.find("botyard: ", at + 1))
    if (at == 0 || err[at - 1] == '\n') ++n;
  return n;
}

class HostileOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << kProgress;
  }
  GameRun Run(const std::string& args) const {
    return RunGame("--headless --scene game --seconds 1 --data-dir " + data.string() + " " + args, dir);
  }
  // The data folder's files with their sizes, and the settings as they stand, to compare before and after.
  std::string DataFolder() const {
    std::string all = ReadFile(data / "settings.json") + "\n";
    for (auto& e : fs::recursive_directory_iterator(data))
      all += e.path().filename().string() + " " + (e.is_regular_file() ? std::to_string(e.file_size()) : "?") + "\n";
    return all;
  }

  const TestFolder dir{"hostile"};
  const fs::path data = dir / "data";
};

TEST_F(HostileOptionsTest, NoOptionWritesAmongTheDataFoldersFilesByAnyName) {
  fs::create_symlink(data / "settings.json", dir / "settings-link");
  fs::create_symlink(data, dir / "data-link");
  const std::string d = data.string();
  const std::string cases[] = {
      "--trace " + d + "/settings.json",
      "--trace " + d + "/trace.jsonl",
      "--trace " + d + "/../data/./settings.json",
      "--trace " + (dir / "settings-link").string(),
      "--trace " + (dir / "data-link/new.jsonl").string(),
      "--result " + d + "/settings.json",
      "--result " + d + "/result.json",
      "--screenshot " + d + "/shot.png@0",
      "--screenshot " + (dir / "data-link/settings.json").string() + "@0",
  };
  const std::string before = DataFolder();
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const GameRun r = Run(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("is inside the data folder"));
    EXPECT_EQ(DataFolder(), before);
  }
  // Beside the data folder, under a name that starts like it, is elsewhere.
  const fs::path beside = dir / "data-trace.jsonl";
  const GameRun r = Run("--trace " + beside.string());
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(ReadFile(beside).empty());
}

TEST_F(HostileOptionsTest, NothingButARegularFileIsWrittenOverAndALinkToOneStays) {
  const fs::path pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_directories(dir / "folder");
  fs::create_symlink(pipe, dir / "pipe-link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {pipe.string(), "is a pipe"},
      {(dir / "folder").string(), "is a folder"},
      {(dir / "pipe-link").string(), "links to a pipe"},
      {(dir / "dangling").string(), "link to nothing"},
  };
  for (const Case& c : cases)
    for (const char* option : {"--result ", "--screenshot "}) {
      const std::string args = option + c.path + (option[2] == 's' ? "@0" : "");
      SCOPED_TRACE(args);
      const GameRun r = Run(args);
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_THAT(r.err, HasSubstr(c.says));
    }
  EXPECT_EQ(fs::symlink_status(pipe).type(), fs::file_type::fifo);
  EXPECT_EQ(fs::symlink_status(dir / "pipe-link").type(), fs::file_type::symlink);
  EXPECT_EQ(fs::symlink_status(dir / "dangling").type(), fs::file_type::symlink);
  EXPECT_FALSE(fs::exists(dir / "nowhere"));

  // A link to a regular file: the file it names takes the result, the link stays a link.
  const fs::path file = dir / "result.json", link = dir / "result-link";
  std::ofstream(file) << "old";
  fs::create_symlink(file, link);
  const GameRun r = Run("--result " + link.string());
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
  EXPECT_TRUE(nlohmann::json::parse(ReadFile(file)).is_object()) << ReadFile(file);
}

TEST_F(HostileOptionsTest, AFileSystemErrorEndsTheRunWithOneLine) {
  // As root every folder can be read: a scenes/ that is a loop of links fails as an unreadable one would.
  const fs::path content = dir / "content";
  fs::create_directories(content);
  for (const char* part : {"build.json", "data", "fonts", "levels", "sounds", "sprites", "templates"})
    if (fs::exists(fs::path(kShippedContent) / part)) fs::create_symlink(fs::path(kShippedContent) / part, content / part);
  fs::create_symlink("scenes", content / "scenes");
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {"--scene " + std::string(300, 'a'), "File name too long"},
      {"--content " + content.string(), "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const GameRun r = RunGame("--headless --frames 2 --data-dir " + data.string() + " " + c.args, dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.says));
  }
}

// The shipped content with one thing broken, in a folder of its own.
class NothingToPlayTest : public HostileOptionsTest {
 protected:
  fs::path Content(const std::function<void(const fs::path&)>& breakIt) const {
    const fs::path content = dir / "content";
    fs::remove_all(content);
    fs::copy(kShippedContent, content, fs::copy_options::recursive);
    breakIt(content);
    return content;
  }
  // Every number of every level replaced by `value`.
  static void EveryLevelNumber(const fs::path& content, double value) {
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& j) {
      if (j.is_number()) j = value;
      if (j.is_structured())
        for (auto& child : j) walk(child);
    };
    for (auto& e : fs::recursive_directory_iterator(content / "levels")) {
      if (!e.is_regular_file()) continue;
      nlohmann::json level = nlohmann::json::parse(ReadFile(e.path()));
      walk(level);
      std::ofstream(e.path()) << level.dump();
    }
  }
};

TEST_F(NothingToPlayTest, ContentWithNothingPlayableIsAnErrorAndTheProgressStays) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> breakIt;
    const char* says;
  };
  const Case cases[] = {
      {"every number of every level 0", [](const fs::path& c) { EveryLevelNumber(c, 0); }, "no level of the game"},
      {"every number of every level 1e30", [](const fs::path& c) { EveryLevelNumber(c, 1e30); }, "no level of the game"},
      {"no game scene", [](const fs::path& c) { fs::remove(c / "scenes/game.json"); }, "scene \"game\""},
      {"build.json without the game",
       [](const fs::path& c) { std::ofstream(c / "build.json") << "{\"scenes\": [\"loading\"]}"; }, "build.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path content = Content(c.breakIt);
    const GameRun r = RunGame("--headless --seconds 30 --data-dir " + data.string() + " --content " + content.string(), dir);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(BotyardLines(r.err), 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("botyard: nothing to play: "));
    EXPECT_THAT(r.err, HasSubstr(c.says));
    const nlohmann::json stored = nlohmann::json::parse(ReadFile(data / "settings.json"));
    EXPECT_EQ(stored["Coin"], 777);
    EXPECT_EQ(stored["Level"], 9);
  }
}

}  // namespace
}  // namespace botyard::test
