// The game's empty file in the data folder: made on the first start, left alone afterwards, and file
// errors logged without stopping the game.
#include <filesystem>
#include <fstream>

#include "flow/FileManager.h"
#include "platform/core/DataFolder.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class FileManagerTest : public HarnessTest {
 protected:
  FileManagerTest() : HarnessTest({.dataFolder = true, .startEngine = false}) {}
  // One start of the game scene: the manager's step before the first frame.
  void StartGameScene() {
    StartEngine();
    Engine::CreateObject("Managers")->AddComponent<FileManager>();
    Frames(1);
    engine.reset();
  }
  fs::path File() const { return folder / "file.data"; }

  const fs::path folder = DataDir();
};

TEST_F(FileManagerTest, TheFirstStartCreatesAnEmptyFileInTheDataFolder) {
  ASSERT_FALSE(fs::exists(File()));
  StartGameScene();
  ASSERT_TRUE(fs::is_regular_file(File()));
  EXPECT_EQ(fs::file_size(File()), 0u);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FileManagerTest, LaterStartsOnlyOpenTheFileAndNeverTouchItsContent) {
  StartGameScene();
  { std::ofstream(File(), std::ios::binary) << "kept"; }
  const auto written = fs::last_write_time(File());
  StartGameScene();
  StartGameScene();
  EXPECT_EQ(fs::file_size(File()), 4u);
  EXPECT_EQ(fs::last_write_time(File()), written);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(FileManagerTest, AFileThatCannotBeMadeIsOneErrorAndTheGameGoesOn) {
  fs::create_directories(File());  // a folder where the file should be
  StartGameScene();
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("file.data"), std::string::npos) << Errors()[0];
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(FileManagerTest, AMissingDataFolderIsOneErrorAndNothingIsCreated) {
  fs::remove_all(folder);
  StartGameScene();
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_FALSE(fs::exists(folder));
}

// With no data folder at all the path would be "/file.data" at the root of the file system.
TEST_F(FileManagerTest, NoDataFolderIsAnErrorPerCallAndNothingIsTouched) {
  const std::string saved = DataFolder::Path();
  DataFolder::Clear();
  const bool rootFileBefore = fs::exists("/file.data");
  StartGameScene();
  EXPECT_EQ(Errors().size(), 1u);
  {
    Engine engine(EngineOptions{});
    EXPECT_NO_THROW(Engine::CreateObject("Managers")->AddComponent<FileManager>()->Delete());
  }
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(fs::exists("/file.data"), rootFileBefore);
  DataFolder::Set(saved, nullptr);
}

TEST_F(FileManagerTest, DeleteRemovesTheFile) {
  StartGameScene();
  Engine engine(EngineOptions{});
  Engine::CreateObject("Managers")->AddComponent<FileManager>()->Delete();
  EXPECT_FALSE(fs::exists(File()));
}

}  // namespace
}  // namespace botyard::test
