// Where the game finds its content: asked for, or beside its executable, wherever the tree was moved.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "platform/core/ContentFolder.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Builds a small tree of real folders for each test, so that Find runs against the file system
// itself.
class ContentFolderTest : public ::testing::Test {
 protected:
  ContentFolderTest() {
    // A run that ended early may have left a folder under the same process id, and its files would
    // change what is found.
    fs::remove_all(root);
    // An install: bin/ and share/botyard/content; a build tree: build/ with content beside the executable.
    fs::create_directories(root / "bin");
    Content(root / "share/botyard/content");
    Content(root / "build/content");
    fs::create_directories(root / "bare/content");  // folders called content with no build.json
    fs::create_directories(root / "lonely/bin/content");
  }
  ~ContentFolderTest() override { fs::remove_all(root); }
  // Writes the build.json that makes the search accept a folder. The stream is a temporary, so the
  // file is flushed and closed by the end of the statement.
  static void Content(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "build.json") << "{\"scenes\": []}\n";
  }
  // Leaves option and environment empty, so only the two relative places are tried, in this order,
  // from the executable's folder.
  ContentSearch Beside(const fs::path& executableFolder) const {
    return {"", "", executableFolder.string(), {"content", "../share/botyard/content"}};
  }

  // The process id keeps test processes running at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("botyard-content-folder-" + std::to_string(::getpid()));
  std::string error;
};

TEST_F(ContentFolderTest, BesideTheExecutableTheFirstFolderWithABuildFileWins) {
  const std::pair<fs::path, fs::path> cases[] = {
      {root / "build", root / "build/content"},              // a build tree's link
      {root / "bin", root / "share/botyard/content"},        // an install
      {root / "bare", root / "bare/../share/botyard/content"},  // a "content" without build.json is passed by
  };
  for (auto& [executable, expected] : cases) {
    // Find returns a path with its ".." resolved, so the expected path is normalised the same way
    // before the strings are compared.
    EXPECT_EQ(ContentFolder::Find(Beside(executable), &error), expected.lexically_normal().string()) << executable << error;
  }
}

TEST_F(ContentFolderTest, AMovedInstallFindsItsContentInItsNewPlace) {
  // Afterwards bin and share are siblings again under elsewhere and nothing is left at the old
  // place, so only a path worked out from the executable's folder can succeed.
  fs::rename(root / "bin", root / "moved-bin");
  fs::create_directories(root / "elsewhere");
  fs::rename(root / "share", root / "elsewhere/share");
  fs::rename(root / "moved-bin", root / "elsewhere/bin");
  EXPECT_EQ(ContentFolder::Find(Beside(root / "elsewhere/bin"), &error), (root / "elsewhere/share/botyard/content").string());
}

TEST_F(ContentFolderTest, TheOptionThenTheEnvironmentOverrideTheSearchAndMustBeFolders) {
  ContentSearch search = Beside(root / "bin");
  search.environment = (root / "build/content").string();
  EXPECT_EQ(ContentFolder::Find(search, &error), search.environment) << "the environment before the search";
  // This folder has no build.json and the search would pass it by, but a folder asked for by name
  // only has to exist.
  search.option = (root / "bare/content").string();
  EXPECT_EQ(ContentFolder::Find(search, &error), search.option) << "the option before all, taken as it is";

  // The environment still names a good folder here, so the empty result shows that a wrong option
  // is an error and does not fall through to the next source.
  search.option = (root / "nowhere").string();
  EXPECT_EQ(ContentFolder::Find(search, &error), "");
  EXPECT_THAT(error, HasSubstr((root / "nowhere").string()));
  EXPECT_THAT(error, HasSubstr("--content"));
  search.option.clear();
  // Likewise, a wrong environment value does not fall back to the search, which would have found
  // the install beside bin.
  search.environment = (root / "nowhere").string();
  EXPECT_EQ(ContentFolder::Find(search, &error), "");
  EXPECT_THAT(error, HasSubstr("$BOTYARD_CONTENT"));
}

TEST_F(ContentFolderTest, NothingFoundNamesEveryPlaceLookedAtAndTheWaysOut) {
  // The first place exists but lacks build.json and the second does not exist at all. The message
  // has to list both, with ".." resolved.
  EXPECT_EQ(ContentFolder::Find(Beside(root / "lonely/bin"), &error), "");
  EXPECT_THAT(error, HasSubstr((root / "lonely/bin/content").string()));
  EXPECT_THAT(error, HasSubstr((root / "lonely/share/botyard/content").string()));
  EXPECT_THAT(error, HasSubstr("--content DIR"));
  EXPECT_THAT(error, HasSubstr("$BOTYARD_CONTENT"));
  EXPECT_EQ(ContentFolder::Find(ContentSearch{}, &error), "") << "no executable folder known";
}

}  // namespace
}  // namespace botyard::test
