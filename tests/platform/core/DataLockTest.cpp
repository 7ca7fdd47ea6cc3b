// One writer of a data folder: the lock refuses a second holder, in another process as in this one, and is
// free again once its holder is gone, however it ended.
#include "platform/core/DataLock.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>

#include "tests/support/Harness.h"
#include "tests/support/OtherCopy.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

TEST(DataLockTest, ASecondHolderIsRefusedUntilTheHolderIsKilled) {
  const TestFolder folder("datalock");
  const std::string data = folder.Path().string();
  OtherCopy other([&] {
    auto* lock = new DataLock;  // held for as long as the child lives
    if (!lock->TryHold(data)) ::_exit(1);
  });
  ASSERT_TRUE(other.Ready());
  DataLock mine;
  std::string why;
  EXPECT_FALSE(mine.TryHold(data, &why));
  EXPECT_FALSE(mine.Held());
  EXPECT_THAT(why, HasSubstr("process " + std::to_string(other.Pid()))) << why;
  EXPECT_FALSE(mine.TakeOver()) << "the other copy still lives";
  other.Kill();  // SIGKILL: no chance to let go of anything
  EXPECT_TRUE(mine.TakeOver());
  EXPECT_TRUE(mine.Held());
}

TEST(DataLockTest, OneHolderInAProcessUntilItLetsGo) {
  const TestFolder folder("datalock");
  const std::string data = folder.Path().string();
  DataLock first, second;
  ASSERT_TRUE(first.TryHold(data));
  EXPECT_TRUE(first.TryHold(data)) << "held already";
  EXPECT_FALSE(second.TryHold(data));
  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_TRUE(second.TryHold(data));
}

// A link in the lock's place is not followed (a lock taken there would write into the file it names): the
// folder is played as before there was a lock, and the reason is given.
TEST(DataLockTest, ALinkInTheLocksPlaceIsNeverFollowed) {
  const TestFolder folder("datalock");
  const std::string precious = folder.Write("elsewhere/precious.txt", "precious");
  fs::create_directories(folder / "data");
  fs::create_symlink(precious, folder / "data" / DataLock::kFileName);
  DataLock lock;
  std::string why;
  EXPECT_TRUE(lock.TryHold((folder / "data").string(), &why));
  EXPECT_THAT(why, HasSubstr("no lock can be kept"));
  EXPECT_EQ(ReadFile(precious), "precious");
}

}  // namespace
}  // namespace botyard::test
