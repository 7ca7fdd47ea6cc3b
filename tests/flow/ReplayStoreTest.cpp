// The replay store keeps the newest attempts, numbered in order, and finds the last win of a level.
#include <filesystem>

#include <gmock/gmock.h>

#include "flow/ReplayStore.h"
#include "platform/core/DataFolder.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder as the process-wide data folder. The member folder exists before
// the constructor body runs and outlives the destructor body, so DataFolder is cleared while the
// directory is still there.
class ReplayStoreTest : public ::testing::Test {
 protected:
  ReplayStoreTest() {
    std::string error;
    // EXPECT, because gtest's ASSERT macros return a value-less statement that a constructor does
    // not allow.
    EXPECT_TRUE(DataFolder::Set(folder.Path().string(), &error)) << error;
  }
  ~ReplayStoreTest() override { DataFolder::Clear(); }

  // The step length dt doubles as a mark: it comes back as steps.front().first and tells otherwise
  // equal attempts apart.
  static ReplayFile Attempt(const std::string& level, const std::string& outcome, float dt = 0.016f) {
    ReplayFile r;
    r.build = "test";
    r.scene = "game";
    r.level = level;
    r.outcome = outcome;
    r.random = {1, 2, 3, 4};
    r.looks = {5, 6, 7, 8};
    r.steps = {{dt, 10}};
    r.input = {"{\"t\":0.1,\"pointer\":\"down\",\"x\":5,\"y\":6}"};
    return r;
  }
  // Keeps the order of ReplayStore::Files(), which the tests expect to run from the lowest number
  // to the highest.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& f : ReplayStore::Files()) names.push_back(fs::path(f).filename().string());
    return names;
  }

  TestFolder folder{"replays"};
};

TEST_F(ReplayStoreTest, OnlyTheNewestTwentyAttemptsAreKept) {
  std::string error;
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(ReplayStore::Add(Attempt("Level1", "lost"), &error)) << error;
  const auto names = Names();
  ASSERT_EQ(names.size(), ReplayStore::kKeep);
  // 25 added and 20 kept: numbers 1 to 5 are gone, and the numbering does not start over.
  EXPECT_EQ(names.front(), "replay-000006.jsonl");
  EXPECT_EQ(names.back(), "replay-000025.jsonl");
  // Other files in the folder are the player's business, never counted or removed; the temporary of a
  // killed run goes.
  folder.Write("replays/notes.txt", "mine");
  folder.Write("replays/replay-000026.jsonl.tmp-999999999-0", "half");
  ASSERT_TRUE(ReplayStore::Add(Attempt("Level1", "lost"), &error));
  // The 26th attempt pushes out number 6.
  EXPECT_EQ(Names().front(), "replay-000007.jsonl");
  EXPECT_TRUE(fs::exists(folder / "replays/notes.txt"));
  EXPECT_FALSE(fs::exists(folder / "replays/replay-000026.jsonl.tmp-999999999-0"));
  for (auto& e : fs::directory_iterator(folder / "replays"))
    EXPECT_THAT(e.path().filename().string(), ::testing::Not(::testing::HasSubstr(".tmp"))) << "a temporary is left";
}

TEST_F(ReplayStoreTest, TheLastWinOfALevelIsTheNewestWonAttemptThisBuildCanPlay) {
  std::string error;
  ReplayFile otherBuild = Attempt("Level2", "won", 0.02f);
  otherBuild.build = "older";
  for (const ReplayFile& r : {Attempt("Level2", "won", 0.01f), Attempt("Level2", "won", 0.02f),
                              Attempt("Level2", "lost"), Attempt("Level3", "won"), otherBuild})
    ASSERT_TRUE(ReplayStore::Add(r, &error)) << error;
  // Numbered above the five attempts just added, so the newest file by name is unreadable and
  // LastWin must still find a win.
  folder.Write("replays/replay-000099.jsonl", "{broken");
  ReplayFile found;
  ASSERT_TRUE(ReplayStore::LastWin("Level2", "test", found));
  // 0.02 is the second win's mark, the first having 0.01; the exact comparison also needs the
  // float to survive storage unrounded.
  EXPECT_EQ(found.steps.front().first, 0.02f);
  EXPECT_EQ(found.input, Attempt("Level2", "won").input) << "read back as written";
  EXPECT_FALSE(ReplayStore::LastWin("Level4", "test", found));
  // Level2 has wins, but only from builds "test" and "older", so the build name alone decides
  // here.
  EXPECT_FALSE(ReplayStore::LastWin("Level2", "newer", found));
}

}  // namespace
}  // namespace botyard::test
