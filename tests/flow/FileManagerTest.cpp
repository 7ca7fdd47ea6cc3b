// The game's empty file in the data folder: made on the first start, left alone afterwards, and file
// errors logged without stopping the game.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "flow/FileManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class FileManagerTest : public ::testing::Test {
 protected:
  FileManagerTest() {
    Log::SetStderr(false);
    folder = fs::temp_directory_path() / ("botyard-file-" + std::string(
        ::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::string error;
    DataFolder::Set(folder.string(), &error);
    sink = Log::AddSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors.push_back(text);
    });
  }
  ~FileManagerTest() override {
    Log::SetStderr(true);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // One start of the game scene: the manager's step before the first frame.
  void StartGameScene() {
    Engine engine(EngineOptions{});
    Engine::CreateObject("Managers")->AddComponent<FileManager>();
    engine.Tick(1.0f / 60);
  }
  fs::path File() const { return folder / "file.data"; }

  fs::path folder;
  std::vector<std::string> errors;
  Subscription sink;
};

TEST_F(FileManagerTest, TheFirstStartCreatesAnEmptyFileInTheDataFolder) {
  ASSERT_FALSE(fs::exists(File()));
  StartGameScene();
  ASSERT_TRUE(fs::is_regular_file(File()));
  EXPECT_EQ(fs::file_size(File()), 0u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FileManagerTest, LaterStartsOnlyOpenTheFileAndNeverTouchItsContent) {
  StartGameScene();
  { std::ofstream(File(), std::ios::binary) << "kept"; }
  const auto written = fs::last_write_time(File());
  StartGameScene();
  StartGameScene();
  EXPECT_EQ(fs::file_size(File()), 4u);
  EXPECT_EQ(fs::last_write_time(File()), written);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FileManagerTest, AFileThatCannotBeMadeIsOneErrorAndTheGameGoesOn) {
  fs::create_directories(File());  // a folder where the file should be
  StartGameScene();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("file.data"), std::string::npos) << errors[0];
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(FileManagerTest, AMissingDataFolderIsOneErrorAndNothingIsCreated) {
  fs::remove_all(folder);
  StartGameScene();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(fs::exists(folder));
}

// With no data folder at all the path would be "/file.data" at the root of the file system.
TEST_F(FileManagerTest, NoDataFolderIsAnErrorPerCallAndNothingIsTouched) {
  const std::string saved = DataFolder::Path();
  DataFolder::Clear();
  const bool rootFileBefore = fs::exists("/file.data");
  StartGameScene();
  EXPECT_EQ(errors.size(), 1u);
  {
    Engine engine(EngineOptions{});
    EXPECT_NO_THROW(Engine::CreateObject("Managers")->AddComponent<FileManager>()->Delete());
  }
  EXPECT_EQ(errors.size(), 2u);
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
