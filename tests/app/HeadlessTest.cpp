// The headless runner: arguments, exit codes, traces that repeat byte for byte and sit at game times.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

const std::string kContent = BOTYARD_SOURCE_DIR "/tests/platform/core/content";

class HeadlessTest : public ::testing::Test {
 protected:
  // `environment`: NAME=value words put before the command.
  GameRun Run(const std::string& args, const std::string& environment = "") {
    // env sets the extra variables for this one command and leaves the test process's own
    // environment as it is.
    return RunGame(args, dir, (environment.empty() ? "" : "env " + environment + " ") + std::string(BOTYARD_BINARY));
  }
  // A run on the test content with its own data folder.
  GameRun RunHeadless(const std::string& args) {
    // Runs within one test share this data folder, so a later run starts with whatever an earlier
    // one stored there.
    return Run("--headless --content " + kContent + " --data-dir " + (dir / "data").string() + " " + args);
  }
  std::string Write(const std::string& name, const std::string& text) { return dir.Write(name, text); }

  const TestFolder dir{"headless"};
};

TEST_F(HeadlessTest, BadArgumentsAndFilesGiveOneLineOnStderrAndExitCode2) {
  std::string malformed = Write("bad.jsonl", "{\"t\":1,\"pointer\":\"down\",\"x\":1,\"y\":1}\n{\"t\":oops}\n");
  std::string tooManyWatches;  // each is read for every object in every frame
  for (int i = 0; i < 33; ++i) tooManyWatches += " --watch TimedLog.text";
  struct Case {
    std::string args;
    std::string mentions;
  };
  const Case cases[] = {
      {"--dt 0", "--dt"},
      {"--dt abc", "--dt"},
      {"--dt 1e-300", "--dt"},  // lost against the clock: the run would never end
      {"--seconds -1", "--seconds"},
      {"--seconds inf", "--seconds"},
      {"--frames -3", "--frames"},
      {"--size 12", "--size"},
      {"--size 100x", "--size"},
      {"--bogus", "--bogus"},
      {"--seed banana", "--seed"},
      {"--input " + (dir / "missing.jsonl").string(), "missing.jsonl"},
      {"--input " + malformed, "bad.jsonl:2"},
      {"--watch NoSuchType.field", "NoSuchType"},
      {"--watch TimedLog.nothing", "nothing"},
      {"--watch TimedLog", "Type.field"},
      {tooManyWatches, "at most 32"},
      {"--trace /nonexistent/dir/trace.jsonl", "/nonexistent/dir/trace.jsonl"},
      {"--screenshot shot.png", "--screenshot"},
      {"--screenshot shot.png@soon", "--screenshot"},
      {"--sdk-ready later", "--sdk-ready"},
  };
  for (const Case& c : cases) {
    GameRun r = RunHeadless("--scene boot --frames 2 " + c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.mentions)) << c.args;
  }
  const Case files[] = {{"--content " + kContent + " --scene nowhere", "nowhere"},
                        {"--content /nonexistent/content", "/nonexistent/content"}};
  for (const Case& c : files) {
    GameRun r = Run("--headless --frames 2 --data-dir " + (dir / "data").string() + " " + c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.mentions)) << c.args;
  }
}

TEST_F(HeadlessTest, ALogLineFromARoutineSitsAtItsGameTimeInTheTrace) {
  std::string trace = (dir / "trace.jsonl").string();
  GameRun r = RunHeadless("--scene boot --seconds 3 --dt 0.0166667 --trace " + trace);
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<double> ticks;
  std::vector<int64_t> frames;
  const ParsedTrace lines = ParsedTrace::Read(trace);
  for (auto& line : lines.Logged("tick")) {
    ticks.push_back(line["t"].get<double>());
    frames.push_back(line["frame"].get<int64_t>());
  }
  EXPECT_NE(lines.First("scene", "name", "boot"), nullptr);
  // Enabled at load (time 0): lines at 0.5, 1.5 and 2.5 s, each within one frame.
  ASSERT_EQ(ticks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(ticks[size_t(i)], 0.5 + i - 0.001);
    EXPECT_LT(ticks[size_t(i)], 0.5 + i + 0.0167 + 0.001);
    EXPECT_EQ(frames[size_t(i)], std::llround((0.5 + i) * 60)) << i;
  }
}

TEST_F(HeadlessTest, FramesStopTheRunAndWatchesTraceTheFieldsThroughTheTable) {
  std::string trace = (dir / "trace.jsonl").string();
  GameRun r = RunHeadless("--scene boot --frames 60 --trace " + trace + " --watch TimedLog.text");
  ASSERT_EQ(r.code, 0) << r.err;
  const ParsedTrace lines = ParsedTrace::Read(trace);
  for (auto& line : lines.OfKind("watch")) {
    EXPECT_EQ(line["field"], "TimedLog.text");
    EXPECT_THAT(line["object"].get<std::string>(), ::testing::AnyOf("Clock", "Later"));
  }
  EXPECT_EQ(lines.Logged("tick").size(), 1u) << "1 s: only the first line, at 0.5 s";
  EXPECT_EQ(lines.Count("watch"), 2u) << "each watched value once, as it first is";
  EXPECT_LE(lines.LastFrame(), 60);
}

TEST_F(HeadlessTest, TheSameSeedAndInputGiveAByteIdenticalTrace) {
  // A press, a move, a release and a key, all within the three seconds of the run, so that input
  // takes part in what is compared.
  std::string input = Write("input.jsonl",
                            "{\"t\":0.2,\"pointer\":\"down\",\"x\":540,\"y\":700}\n"
                            "{\"t\":0.4,\"pointer\":\"move\",\"x\":600,\"y\":700}\n"
                            "{\"t\":0.6,\"pointer\":\"up\"}\n{\"t\":1,\"key\":\"N\"}\n");
  std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
  std::string common = "--scene boot --seconds 3 --seed 7 --size 540x960 --input " + input + " --watch TimedLog.times";
  // Only the trace path differs between the two runs. They use the same data folder, so what the
  // first one stored there must not show in the second one's trace either.
  ASSERT_EQ(RunHeadless(common + " --trace " + a).code, 0);
  ASSERT_EQ(RunHeadless(common + " --trace " + b).code, 0);
  std::string ta = ReadFile(a), tb = ReadFile(b);
  // Two empty traces would also be equal.
  EXPECT_FALSE(ta.empty());
  EXPECT_EQ(ta, tb);
}

// A headless run without --data-dir keeps its settings and save file in a scratch folder of its own and
// removes it at the end: nothing lands in the player's folder (HOME, XDG_DATA_HOME) nor stays behind in the
// temporary folder. The run finds the shipped content beside its executable.
TEST_F(HeadlessTest, WithoutADataFolderARunNeverTouchesThePlayersAndLeavesNothingBehind) {
  for (const char* folder : {"home", "home/data", "tmp"}) fs::create_directories(dir / folder);
  const std::string trace = (dir / "trace.jsonl").string();
  GameRun r = Run("--headless --seconds 1 --trace " + trace, "HOME=" + (dir / "home").string() +
                                                                      " XDG_DATA_HOME=" + (dir / "home/data").string() +
                                                                      " TMPDIR=" + (dir / "tmp").string());
  ASSERT_EQ(r.code, 0) << r.err;
  const ParsedTrace lines = ParsedTrace::Read(trace);
  EXPECT_EQ(lines.Errors(), std::vector<std::string>{});
  EXPECT_GT(lines.Count("settings"), 0u) << "the game wrote its settings somewhere";
  EXPECT_TRUE(fs::is_empty(dir / "home/data"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "home"), fs::directory_iterator()), 1) << "only data/";
  EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the scratch folder goes with the run";
}

TEST_F(HeadlessTest, TheVersionAndTheHelpNameWhatPeopleNeed) {
  const std::string out = (dir / "out.txt").string();
  ASSERT_EQ(std::system((std::string(BOTYARD_BINARY) + " --version > " + out).c_str()), 0);
  EXPECT_EQ(ReadFile(out), "botyard " BOTYARD_VERSION "\n");
  ASSERT_EQ(std::system((std::string(BOTYARD_BINARY) + " --help > " + out).c_str()), 0);
  const std::string help = ReadFile(out);
  for (const char* part :
       {"y up", "bottom-left", "temporary folder", "BOTYARD_CONTENT", "Transform.worldPosition", "--log", "botyard.log"})
    EXPECT_THAT(help, ::testing::HasSubstr(part));
}

}  // namespace

#ifdef BOTYARD_HAVE_EGL
// With no display at all a headless run writes its screenshot, and a later one extends the run to reach it.
TEST_F(HeadlessTest, AScreenshotIsWrittenWithNoDisplayAtItsGameTime) {
  const fs::path shot = dir / "shot.png";
  GameRun r = Run("--headless --scene test_render --size 270x480 --seconds 0.1 --data-dir " +
                    (dir / "data").string() + " --screenshot " + shot.string() + "@0.5");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  r = Run("--headless --scene test_render --frames 1 --data-dir " + (dir / "data").string() +
          " --screenshot /nonexistent/dir/shot.png@0");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// A paused game's clock stands still but its screens do not: a screenshot due after the pause is taken at
// its time on the run's frames, not left untaken.
TEST_F(HeadlessTest, AScreenshotOfAPausedGameIsTakenOnTheRunsFrames) {
  const fs::path shot = dir / "paused.png";
  dir.Write("data/settings.json", R"({"LevelUp": 1})");
  // The HUD's pause control, top left.
  dir.Write("pause.jsonl", "{\"t\":1.0,\"pointer\":\"down\",\"x\":48,\"y\":901}\n{\"t\":1.05,\"pointer\":\"up\"}\n");
  const GameRun r = Run("--headless --scene game --size 540x960 --seconds 2 --data-dir " + (dir / "data").string() +
                        " --input " + (dir / "pause.jsonl").string() + " --trace " + (dir / "trace.jsonl").string() +
                        " --screenshot " + shot.string() + "@1.8");
  ASSERT_EQ(r.code, 0) << r.err;
  double shotAt = -1;
  for (const nlohmann::json& j : ParsedTrace::Read(dir / "trace.jsonl").OfKind("log"))
    if (j["text"].get<std::string>().rfind("screenshot", 0) == 0) shotAt = j["t"];
  EXPECT_GE(shotAt, 1.0);
  EXPECT_LT(shotAt, 1.2) << "taken while the game stood paused";
  const std::string png = ReadFile(shot);
  ASSERT_GT(png.size(), 8u) << "the screenshot was taken";
  EXPECT_EQ(png.substr(1, 3), "PNG");
}
#else
// A build without EGL cannot render offscreen, and says so in one line.
TEST_F(HeadlessTest, AScreenshotInABuildWithoutEglSaysItCannotBeTaken) {
  GameRun r = Run("--headless --scene test_render --frames 1 --data-dir " + (dir / "data").string() +
                    " --screenshot " + (dir / "shot.png").string() + "@0");
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_THAT(r.err, ::testing::HasSubstr("EGL"));
}
#endif

}  // namespace botyard::test
