// The atomic write seen from inside its write path: the temporary is flushed to the disk before it is renamed
// over the target and the folder after it, and a failing step leaves the target as it was and no temporary.
#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

// "rename " matches every rename; "fsync /data" only the flush of that path.
bool Matches(const std::string& entry, const std::string& call) {
  return call.back() == ' ' ? entry.rfind(call, 0) == 0 : entry == call;
}

// Every call, as "fsync <path>" with the path its descriptor was opened on; `failing` names a call that
// fails with EIO instead of running.
struct Calls {
  static inline std::vector<std::string> log;
  static inline std::map<int, std::string> opened;
  static inline std::string failing;

  static bool Fails(const std::string& call) {
    log.push_back(call);
    if (failing.empty() || !Matches(call, failing)) return false;
    errno = EIO;
    return true;
  }
  static const AtomicFileOps& Recording() {
    static const AtomicFileOps ops{
        [](const char* path, int flags, mode_t mode) {
          if (Fails("open " + std::string(path))) return -1;
          const int fd = PosixFileOps().open(path, flags, mode);
          opened[fd] = path;
          return fd;
        },
        [](int fd, const void* data, size_t size) -> ssize_t {
          return Fails("write " + opened[fd]) ? -1 : PosixFileOps().write(fd, data, size);
        },
        [](int fd) { return Fails("fsync " + opened[fd]) ? -1 : PosixFileOps().fsync(fd); },
        [](int fd) {
          log.push_back("close " + opened[fd]);
          return PosixFileOps().close(fd);
        },
        [](const char* from, const char* to) {
          return Fails("rename " + std::string(from) + " " + to) ? -1 : PosixFileOps().rename(from, to);
        },
        [](const char* path) {
          log.push_back("unlink " + std::string(path));
          return PosixFileOps().unlink(path);
        },
    };
    return ops;
  }
};

class AtomicFileTest : public ::testing::Test {
 protected:
  AtomicFileTest() {
    Calls::log.clear();
    Calls::opened.clear();
    Calls::failing.clear();
    SetAtomicFileOps(&Calls::Recording());
  }
  ~AtomicFileTest() override { SetAtomicFileOps(nullptr); }

  // Where in the log the first call starting with `call` is; -1 when there is none.
  static int At(const std::string& call) {
    for (size_t i = 0; i < Calls::log.size(); ++i)
      if (Matches(Calls::log[i], call)) return int(i);
    return -1;
  }
  static int Last(const std::string& call) {
    for (size_t i = Calls::log.size(); i-- > 0;)
      if (Matches(Calls::log[i], call)) return int(i);
    return -1;
  }
  // The temporaries left beside the target.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.Path()))
      if (e.path().filename() != "settings.json") out.push_back(e.path().filename().string());
    return out;
  }

  const TestFolder dir{"atomic"};
  const std::string target = (dir / "settings.json").string();
};

TEST_F(AtomicFileTest, TheFileIsFlushedBeforeTheRenameAndTheFolderAfterIt) {
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, "{\"Coin\": 5}", &error)) << error;
  EXPECT_EQ(ReadFile(target), "{\"Coin\": 5}");
  EXPECT_TRUE(Leftovers().empty());

  const int rename = At("rename ");
  ASSERT_GE(rename, 0);
  const std::string tmp = Calls::log[size_t(rename)].substr(7, Calls::log[size_t(rename)].find(' ', 7) - 7);
  EXPECT_EQ(Calls::log[size_t(rename)], "rename " + tmp + " " + target);
  const int fileFlush = At("fsync " + tmp);
  ASSERT_GE(fileFlush, 0) << "the temporary is never flushed";
  EXPECT_GT(fileFlush, Last("write " + tmp)) << "flushed before all of it is written";
  EXPECT_LT(fileFlush, rename) << "renamed before it is on the disk";
  const int folderFlush = At("fsync " + dir.Path().string());
  ASSERT_GE(folderFlush, 0) << "the folder is never flushed, so the rename may be lost";
  EXPECT_GT(folderFlush, rename);
  EXPECT_EQ(At("unlink "), -1);
}

TEST_F(AtomicFileTest, AFailingStepLeavesTheTargetAsItWasAndNoTemporary) {
  struct Case {
    const char* failing;
    const char* error;
  };
  const Case cases[] = {
      {"write ", "cannot write"},
      {"fsync ", "cannot flush"},  // the first fsync is the temporary's
      {"rename ", "cannot rename"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    ASSERT_TRUE(WriteFileAtomically(target, "old"));
    Calls::log.clear();
    Calls::failing = c.failing;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new", &error));
    EXPECT_THAT(error, ::testing::HasSubstr(c.error));
    EXPECT_THAT(error, ::testing::HasSubstr("Input/output error"));
    Calls::failing.clear();
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
  }
}

TEST_F(AtomicFileTest, AFolderThatCannotBeFlushedDoesNotFailAWriteThatHappened) {
  ASSERT_TRUE(WriteFileAtomically(target, "old"));
  Calls::failing = "fsync " + dir.Path().string();
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(target, "new", &error)) << error;
  EXPECT_EQ(ReadFile(target), "new");
}

}  // namespace
}  // namespace botyard::test
