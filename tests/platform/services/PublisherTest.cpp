#include "platform/services/Publisher.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "tests/platform/services/ServicesFixture.h"

namespace botyard::test {
namespace {

class PublisherTest : public ServicesTest {
 protected:
  ~PublisherTest() override { Publisher::SetReadyDelay(0.0); }
  std::string AnalyticsPath() const { return folder + "/analytics.jsonl"; }
};

// Initialises the SDK in its first Update, as a component calling it from its own frame step would.
class InitialiseOnUpdate : public Component {
 public:
  void Update() override {
    if (initFrame) return;
    Publisher::Get().Initialize();
    initFrame = Engine::Get().Frame();
  }
  uint64_t initFrame = 0;
};

TEST_F(PublisherTest, ReportsReadyOnceOnTheFrameAfterInitialiseOrAfterTheDelayOrNever) {
  struct Case {
    std::optional<double> delay;
    double readyAt;  // seconds after Initialize; < 0: never
  };
  for (const Case c : {Case{0.0, kFrame}, Case{1.5, 1.5}, Case{std::nullopt, -1}}) {
    SCOPED_TRACE(c.delay ? *c.delay : -1.0);
    Publisher::SetReadyDelay(c.delay);
    Publisher sdk;  // a fresh SDK on the running engine for each case
    engine->AddSystem(&sdk);
    int calls = 0;
    double calledAt = -1;
    sdk.SetReadyListener([&] {
      ++calls;
      calledAt = Time::time;
    });
    Frames(10);
    const double initAt = Time::time;
    sdk.Initialize();
    EXPECT_FALSE(sdk.IsReady());
    RunUntil(initAt + 5.0);
    engine->RemoveSystem(&sdk);
    if (c.readyAt < 0) {
      EXPECT_FALSE(sdk.IsReady());
      EXPECT_EQ(calls, 0);
      continue;
    }
    EXPECT_TRUE(sdk.IsReady());
    EXPECT_EQ(calls, 1);
    // On the first frame at or past the due time.
    EXPECT_GE(calledAt - initAt, c.readyAt - 1e-6);
    EXPECT_LT(calledAt - initAt, c.readyAt + kFrame - 1e-6);
  }
}

TEST_F(PublisherTest, ReadyIsNeverReportedInTheFrameThatInitialised) {
  auto* caller = Engine::CreateObject("Loader")->AddComponent<InitialiseOnUpdate>();
  uint64_t readyFrame = 0;
  Publisher::Get().SetReadyListener([&] { readyFrame = Engine::Get().Frame(); });
  Frames(3);
  ASSERT_NE(caller->initFrame, 0u);
  EXPECT_EQ(readyFrame, caller->initFrame + 1);

  // A listener registered once the SDK is ready hears of it at once.
  bool late = false;
  Publisher::Get().SetReadyListener([&] { late = true; });
  EXPECT_TRUE(late);
}

TEST_F(PublisherTest, EveryCallIsOneAnalyticsLineAndOneTraceLine) {
  Publisher& sdk = Publisher::Get();
  sdk.SetReadyListener([] {});
  sdk.Initialize();
  Frames(1);
  sdk.LevelStarted(LevelType::Regular, 4);
  sdk.LevelFailed(LevelType::Regular, 4, {}, "");
  std::vector<nlohmann::json> seenByCompletion;
  sdk.LevelCompleted(LevelType::Regular, int64_t(1) << 40,
                     [&] { seenByCompletion = ReadJsonLines(AnalyticsPath()); }, "bonus");

  const std::vector<nlohmann::json> expected = {
      {{"call", "setReadyListener"}},
      {{"call", "initialize"}},
      {{"call", "ready"}},
      {{"call", "levelStarted"}, {"levelType", "regular"}, {"level", 4}, {"custom", ""}},
      {{"call", "levelFailed"}, {"levelType", "regular"}, {"level", 4}, {"custom", ""}},
      {{"call", "levelCompleted"}, {"levelType", "regular"}, {"level", int64_t(1) << 40}, {"custom", "bonus"}},
  };
  EXPECT_EQ(TraceLines(tracePath, "sdk"), expected);

  std::vector<nlohmann::json> lines = ReadJsonLines(AnalyticsPath());
  ASSERT_EQ(lines.size(), expected.size());
  EXPECT_EQ(lines[2]["frame"], 1);  // ready on the first frame
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(lines[i].contains("t"));
    lines[i].erase("t");
    lines[i].erase("frame");
    EXPECT_EQ(lines[i], expected[i]);
  }
  // The completion callback runs once the call is on record.
  ASSERT_EQ(seenByCompletion.size(), expected.size());
  EXPECT_EQ(seenByCompletion.back()["call"], "levelCompleted");
}

TEST_F(PublisherTest, AFolderThatCannotBeWrittenIsReportedAndTheCallStillCompletes) {
  std::filesystem::remove_all(folder);
  bool completed = false;
  Publisher::Get().LevelStarted(LevelType::Regular, 2, [&] { completed = true; });
  EXPECT_TRUE(completed);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors().front().find("analytics.jsonl"), std::string::npos);
  EXPECT_EQ(TraceLines(tracePath, "sdk").size(), 1u);  // the trace still has it
}

TEST_F(PublisherTest, MutedItRecordsAndTracesNoLevelCallAndTheCallStillCompletes) {
  Publisher::Get().SetMuted(true);
  int completed = 0;
  Publisher::Get().LevelStarted(LevelType::Regular, 2, [&] { ++completed; });
  Publisher::Get().LevelFailed(LevelType::Regular, 2, [&] { ++completed; });
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(std::filesystem::exists(AnalyticsPath()));
  EXPECT_TRUE(TraceLines(tracePath, "sdk").empty());
  Publisher::Get().SetMuted(false);
  Publisher::Get().LevelCompleted(LevelType::Regular, 2);
  EXPECT_EQ(TraceLines(tracePath, "sdk").size(), 1u);
}

// A long-lived player's record stays bounded: at its bound it moves to analytics.jsonl.1 (the one before
// goes) and a new one begins, with no line lost or cut at the change.
TEST_F(PublisherTest, TheRecordIsRotatedAtItsBoundKeepingOneOlderFile) {
  Publisher& sdk = Publisher::Get();
  const std::string older = AnalyticsPath() + ".1";
  const int64_t calls = 2 * int64_t(Publisher::kAnalyticsMaxBytes) / 60 + 100;  // over two rotations' worth
  for (int64_t level = 0; level < calls; ++level) {
    sdk.LevelStarted(LevelType::Regular, level);
    ASSERT_LE(std::filesystem::file_size(AnalyticsPath()), Publisher::kAnalyticsMaxBytes) << level;
  }
  ASSERT_TRUE(std::filesystem::is_regular_file(older));
  EXPECT_LE(std::filesystem::file_size(older), Publisher::kAnalyticsMaxBytes);
  EXPECT_GT(std::filesystem::file_size(older), Publisher::kAnalyticsMaxBytes * 9 / 10);
  std::vector<nlohmann::json> lines = ReadJsonLines(older);
  const std::vector<nlohmann::json> current = ReadJsonLines(AnalyticsPath());
  lines.insert(lines.end(), current.begin(), current.end());
  ASSERT_FALSE(lines.empty());
  // The two files hold the latest calls, one after another, each line whole.
  const int64_t first = calls - int64_t(lines.size());
  EXPECT_GT(first, 0);  // the oldest are gone
  for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i]["level"], first + int64_t(i)) << i;
  EXPECT_TRUE(Errors().empty());
}

// The record is the game's own file: what else stands at its path is not written (nor what a link points
// at), one error line says so, and the calls go on with the trace.
TEST_F(PublisherTest, APathThatIsNotARegularFileIsLeftAloneWithOneError) {
  const std::filesystem::path path = AnalyticsPath(), target = folder + "/elsewhere.txt";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::function<bool()> untouched;
  };
  const Case cases[] = {
      {"a folder", [&] { std::filesystem::create_directories(path / "inside"); },
       [&] { return std::filesystem::exists(path / "inside"); }},
      {"a link to a file",
       [&] {
         std::ofstream(target) << "keep\n";
         std::filesystem::create_symlink(target, path);
       },
       [&] { return std::filesystem::is_symlink(path) && ReadFile(target) == "keep\n"; }},
      {"a link to nowhere", [&] { std::filesystem::create_symlink(target, path); },
       [&] { return std::filesystem::is_symlink(path) && !std::filesystem::exists(target); }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       [&] { return std::filesystem::is_fifo(std::filesystem::symlink_status(path)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(path);
    std::filesystem::remove(target);
    c.make();
    Publisher sdk;  // a fresh SDK for each case
    engine->AddSystem(&sdk);
    const size_t errorsBefore = Errors().size();
    int completed = 0;
    for (int level = 1; level <= 3; ++level) sdk.LevelStarted(LevelType::Regular, level, [&] { ++completed; });
    engine->RemoveSystem(&sdk);
    EXPECT_EQ(completed, 3);
    ASSERT_EQ(Errors().size(), errorsBefore + 1);
    EXPECT_NE(Errors().back().find("not a regular file"), std::string::npos) << Errors().back();
    EXPECT_TRUE(c.untouched());
  }
}

}  // namespace
}  // namespace botyard::test
