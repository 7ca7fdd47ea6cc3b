// Replays from the command line: an attempt recorded as it is played replays to the same trace, and a replay
// that is not one this build can play is refused in one line, never played as something else.
#include <filesystem>
#include <string>
#include <tuple>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "flow/ReplayLink.h"
#include "tests/support/Harness.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

class ReplayTest : public ::testing::Test {
 protected:
  GameRun Run(const std::string& args) { return RunGame(args, dir); }

  // The player throws every 2 s until Level3 is lost, taps RETRY and throws on until it is lost again: the
  // second attempt, which starts well into the run (its clocks and random streams far from their start), is
  // the second replay in the data folder.
  std::string RecordAttempt(const std::string& trace) {
    std::string script;
    script += nlohmann::json{{"t", 35.5}, {"pointer", "down"}, {"x", 540}, {"y", 740}}.dump() + "\n";
    script += nlohmann::json{{"t", 35.6}, {"pointer", "up"}, {"x", 540}, {"y", 740}}.dump() + "\n";
    for (int k = 1; k < 40; ++k) {
      const double t = 2.0 * k;
      script += nlohmann::json{{"t", t}, {"pointer", "down"}, {"x", 540}, {"y", 700}}.dump() + "\n";
      script += nlohmann::json{{"t", t + 0.1}, {"pointer", "move"}, {"x", 300 + (k * 137) % 500}, {"y", 900}}.dump() + "\n";
      script += nlohmann::json{{"t", t + 0.2}, {"pointer", "up"}}.dump() + "\n";
    }
    dir.Write("data/settings.json", "{\"LevelUp\":1}\n");
    const GameRun run = Run("--headless --scene game --seed 7 --level Level3 --seconds 75 --data-dir " +
                            (dir / "data").string() + " --input " + dir.Write("throws.jsonl", script) + " --trace " +
                            trace + kWatches);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile(dir / "data/replays/replay-000003.jsonl"), "") << "two attempts";
    return (dir / "data/replays/replay-000002.jsonl").string();
  }

  static constexpr const char* kWatches =
      " --watch GameManager.gameState Levell.levelHealth Levell.tatahadBelen R_Robot.Transform.worldPosition";
  const TestFolder dir{"replay"};
};

// The trace from the last scene load on, through `lastFrame` (all of it when negative).
std::vector<nlohmann::json> FromLoad(const std::vector<nlohmann::json>& lines, int64_t lastFrame = -1) {
  std::vector<nlohmann::json> out;
  for (auto& line : lines) {
    if (line["kind"] == "scene") out.clear();
    if (!out.empty() || line["kind"] == "scene")
      if (lastFrame < 0 || line["frame"].get<int64_t>() <= lastFrame) out.push_back(line);
  }
  // Robots cloned from one template are told apart by the watch in the order it met them, and the first
  // attempt's robots were met before: PATH#3 in the run is PATH#2 in the replay. Their paths are compared bare.
  for (auto& line : out)
    if (line.contains("object")) {
      std::string object = line["object"];
      line["object"] = object.substr(0, object.find('#'));
    }
  return out;
}

TEST_F(ReplayTest, ARecordedAttemptReplaysToTheSameTrace) {
  const std::string file = RecordAttempt((dir / "attempt.jsonl").string());
  ASSERT_TRUE(fs::exists(file));
  const auto header = JsonLines(ReadFile(file)).front();
  EXPECT_EQ(header["level"], "Level3");
  EXPECT_EQ(header["outcome"], "left") << "the run ended during it";
  EXPECT_EQ(header["seed"], 7);
  EXPECT_GT(header["time"].get<double>(), 30.0);

  const GameRun replay = Run("--headless --replay " + file + " --trace " + (dir / "replay.jsonl").string() + kWatches);
  ASSERT_EQ(replay.code, 0) << replay.err;
  const auto replayed = FromLoad(ReadJsonLines(dir / "replay.jsonl"));
  ASSERT_GT(replayed.size(), 100u);
  const auto played = FromLoad(ReadJsonLines(dir / "attempt.jsonl"), replayed.back()["frame"].get<int64_t>());
  EXPECT_EQ(replayed, played);
  int64_t frames = 0;
  for (auto& step : header["steps"]) frames += step[1].get<int64_t>();
  EXPECT_EQ(replayed.back()["frame"].get<int64_t>(), header["frame"].get<int64_t>() + frames)
      << "the replay plays to the attempt's end";
}

TEST_F(ReplayTest, AReplayThisBuildCannotPlayIsRefusedInOneLine) {
  const std::string recorded = ReadFile(RecordAttempt((dir / "attempt.jsonl").string()));
  const size_t end = recorded.find('\n');
  const nlohmann::json header = nlohmann::json::parse(recorded.substr(0, end));
  const std::string input = recorded.substr(end + 1);
  auto with = [&](const std::string& key, const nlohmann::json& value) {
    nlohmann::json h = header;
    if (value.is_null()) h.erase(key);
    else h[key] = value;
    return h.dump() + "\n" + input;
  };
  struct Case {
    std::string name, text, mentions;
  };
  const Case cases[] = {
      {"other-build", with("build", "0.9.0+0123456789ab"), "recorded by build 0.9.0+0123456789ab"},
      {"empty", "", "not a replay"},
      {"huge", with("level", std::string(17u << 20, 'x')), "larger than 16 MiB"},
      {"an-input-script", input, "not a replay"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "not a replay"},
      {"other-format", with("replay", 2), "another format"},
      {"no-build", with("build", nullptr), "no build"},
      {"no-steps", with("steps", nlohmann::json::array()), "\"steps\""},
      {"step-of-no-time", with("steps", {{0.0, 5}}), "frame time"},
      {"step-of-no-frames", with("steps", {{0.016, 0}}), "frame time"},
      {"zero-random", with("random", {"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000"}), "\"random\""},
      {"short-random", with("random", {"12"}), "\"random\""},
      {"huge-size", with("size", {100000, 5}), "\"size\""},
      {"setting-not-a-number", with("settings", {{"Coin", "many"}}), "setting \"Coin\""},
      {"clock-behind-physics", with("fixedTime", 50.0), "\"time\""},
      {"bad-outcome", with("outcome", "draw"), "\"outcome\""},
      {"scene-by-path", with("scene", "../../scenes/game"), "\"scene\" must name a scene"},
      {"level-by-path", with("ask", "/etc/passwd"), "must be level names"},
      {"bad-input-line", header.dump() + "\n{\"t\":1,\"pointer\":\"down\",\"x\":1,\"y\":1}\n{\"t\":oops}\n", "input:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun run = Run("--headless --replay " + dir.Write(c.name + ".jsonl", c.text));
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.err, ::testing::HasSubstr(c.mentions));
    EXPECT_THAT(run.err, ::testing::StartsWith("botyard: replay"));
  }
  const GameRun missing = Run("--headless --replay " + (dir / "missing.jsonl").string());
  EXPECT_EQ(missing.code, 2);
  EXPECT_THAT(missing.err, ::testing::HasSubstr("cannot read replay"));
  const GameRun steered = Run("--headless --replay " + (dir / "missing.jsonl").string() + " --autoplay expert");
  EXPECT_EQ(steered.code, 2);
  EXPECT_THAT(steered.err, ::testing::HasSubstr("takes no --autoplay"));
}

TEST_F(ReplayTest, ASharedLinkPlaysTheWinAsItsReplayFileDoes) {
  // The expert's win of Level2, kept as a player's attempt would be.
  // The run goes on past the win, through the end panel's opening, where the progress is stored.
  const GameRun won = Run("--headless --scene game --seed 3 --level Level2 --autoplay expert --record-autoplay "
                          "--seconds 48 --data-dir " + (dir / "data").string() + " --trace " +
                          (dir / "won.jsonl").string() + kWatches);
  ASSERT_EQ(won.code, 0) << won.err;
  const std::string file = (dir / "data/replays/replay-000001.jsonl").string();
  const std::string build = JsonLines(ReadFile(file)).front()["build"];
  ReplayFile replay;
  std::string error;
  ASSERT_TRUE(replay.Load(file, build, &error)) << error;
  ASSERT_EQ(replay.outcome, "won");
  const std::string link = ReplayLink::Encode(replay);

  const GameRun fromFile = Run("--headless --replay " + file + " --trace " + (dir / "file.jsonl").string() +
                               " --result " + (dir / "file.json").string() + kWatches);
  ASSERT_EQ(fromFile.code, 0) << fromFile.err;
  const GameRun fromLink = Run("--headless --replay-link '#replay=" + link + "' --trace " +
                               (dir / "link.jsonl").string() + " --result " + (dir / "link.json").string() + kWatches);
  ASSERT_EQ(fromLink.code, 0) << fromLink.err;
  const auto played = FromLoad(ReadJsonLines(dir / "link.jsonl"));
  ASSERT_GT(played.size(), 100u);
  EXPECT_EQ(played, FromLoad(ReadJsonLines(dir / "file.jsonl")));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "link.json"))["outcome"], "win");
  // The win and the progress stored on its panel a second later come on the frames they came when played:
  // the replay plays the moment past the end at the pace it was played too.
  const auto first = [](const ParsedTrace& lines, const char* kind, const char* key,
                        const char* value) -> nlohmann::json {
    const auto* l = lines.First(kind, key, value);
    return l ? nlohmann::json{(*l)["frame"], (*l)["t"]} : nlohmann::json();
  };
  const ParsedTrace attempt = ParsedTrace::Read(dir / "won.jsonl");
  for (const auto& [kind, key, value] : {std::tuple{"watch", "value", "Completed"}, std::tuple{"settings", "key", "Level"}}) {
    SCOPED_TRACE(kind);
    EXPECT_NE(first(attempt, kind, key, value), nullptr);
    EXPECT_EQ(first(ParsedTrace(played), kind, key, value), first(attempt, kind, key, value));
  }

  struct Case {
    std::string name, args, mentions;
  };
  const Case refused[] = {
      {"not-base64", "--replay-link 'replay=not*a*link'", "replay link: not base64url"},
      {"cut", "--replay-link " + link.substr(0, 4 * (link.size() / 8)), "replay link: cut short"},
      {"other-build", "--replay-link " + ReplayLink::Encode([&] {
         ReplayFile other = replay;
         other.build = "0.9.0+0123456789ab";
         return other;
       }()),
       "recorded by build 0.9.0+0123456789ab"},
      {"steered", "--replay-link " + link + " --seed 4", "takes no --seed"},
      {"two-replays", "--replay-link " + link + " --replay " + file, "one replay at a time"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const GameRun run = Run("--headless " + c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_THAT(run.err, ::testing::HasSubstr(c.mentions));
  }
}

}  // namespace
}  // namespace botyard::test
