// `--watch-content`: a level file rewritten while the game runs is read again and the level starts over
// with its new roads; a rewrite with a content error is refused, said on screen and in the log, and the
// level as it was plays on.
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "flow/ContentReload.h"
#include "flow/LevelManager.h"
#include "platform/core/Trace.h"
#include "platform/core/Watch.h"
#include "platform/ui/ScreenNotice.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

std::string Yard(const std::string& points) {
  return R"({"name": "Yard", "children": [{"name": "Road", "components": [{"type": "Path", "points": )" + points +
         R"(, "drawWidth": 0.9}]}]})";
}

class ContentReloadTest : public HarnessTest {
 protected:
  ContentReloadTest() : HarnessTest({.startEngine = false}), folder_("content-reload") {
    folder_.Write("build.json", R"({"scenes": ["play"]})");
    folder_.Write("scenes/play.json", R"({"objects": [{"name": "Managers", "components": [
        {"type": "LevelManager", "checkPlayable": false, "levels": ["Yard"]}]}]})");
    folder_.Write("templates/Yard.json", Yard("[[0, 0, 0], [0, 0, 5]]"));
    options.content = folder_.Path().string();
  }
  ~ContentReloadTest() override {
    Trace::Close();
    ScreenNotice::Clear();
  }
  // Runs to `until` seconds of game time, polling the files after every frame as the game's loop does;
  // `rewrite` runs once, at `at`.
  void RunWith(ContentReload& reload, Watch& watch, double until, double at, const std::function<void()>& rewrite) {
    bool done = false;
    while (Time::time < until) {
      engine->Tick(kFrame);
      watch.Check(*engine);
      reload.Poll(Time::time);
      if (!done && Time::time >= at) {
        rewrite();
        done = true;
      }
    }
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string RoadsInTrace() const {
    std::string roads;
    std::istringstream lines(Read(folder_ / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      const nlohmann::json j = nlohmann::json::parse(line);
      if (j.value("kind", "") == "watch" && j.value("field", "") == "Path.points") roads += j["value"].dump() + "\n";
    }
    return roads;
  }

  TestFolder folder_;
};

TEST_F(ContentReloadTest, ARewrittenLevelStartsOverWithItsNewRoadsAndABrokenOneLeavesItPlaying) {
  StartEngine();
  std::string error;
  ASSERT_TRUE(Trace::Open((folder_ / "trace.jsonl").string(), &error)) << error;
  LoadScene("play");
  Watch watch;
  ASSERT_TRUE(watch.Add("Path.points", &error)) << error;
  ContentReload reload(*engine);

  RunWith(reload, watch, 2.5, 0.4, [&] { folder_.Write("templates/Yard.json", Yard("[[1, 0, 0], [1, 0, 5], [3, 0, 8]]")); });
  EXPECT_EQ(RoadsInTrace(), "[[0.0,0.0,0.0],[0.0,0.0,5.0]]\n[[1.0,0.0,0.0],[1.0,0.0,5.0],[3.0,0.0,8.0]]\n");
  EXPECT_EQ(Engine::FindObjectOfType<LevelManager>()->SpawnedName(), "Yard");
  EXPECT_THAT(Errors(), ::testing::IsEmpty());
  EXPECT_EQ(ScreenNotice::Text(), "");

  // A level that could never end, a field the content does not have, a file that is not JSON at all: each
  // is refused.
  LevelManager* levels = Engine::FindObjectOfType<LevelManager>();
  levels->checkPlayable = true;
  const std::string unplayable = Yard("[[5, 0, 0], [5, 0, 5]]");
  const struct {
    const char* text;
    const char* error;
  } broken[] = {
      {unplayable.c_str(), "content: [templates/Yard.json] level \"Yard\" cannot be played: no Levell at its root"},
      {R"({"name": "Yard", "children": [{"name": "Road", "components": [{"type": "Path", "pionts": []}]}]})",
       "content: [templates/Yard.json] Yard/Road.Path: unknown field \"pionts\""},
      {R"({"name": "Yard", "children": [)", "content: [templates/Yard.json] not valid JSON"},
  };
  for (const auto& b : broken) {
    SCOPED_TRACE(b.text);
    log.Clear();
    const uint64_t loads = engine->Frame();
    RunWith(reload, watch, Time::time + 2.0, Time::time + 0.3, [&] { folder_.Write("templates/Yard.json", b.text); });
    EXPECT_THAT(Errors(), ::testing::Contains(b.error));
    EXPECT_THAT(ScreenNotice::Text(), ::testing::HasSubstr(b.error));
    EXPECT_GT(engine->Frame(), loads);
  }
  EXPECT_EQ(RoadsInTrace(), "[[0.0,0.0,0.0],[0.0,0.0,5.0]]\n[[1.0,0.0,0.0],[1.0,0.0,5.0],[3.0,0.0,8.0]]\n")
      << "the level as it was plays on";
  EXPECT_NE(Engine::Find("Road"), nullptr);
  levels->checkPlayable = false;

  // Mended, it is taken again and the notice goes.
  RunWith(reload, watch, Time::time + 2.0, Time::time + 0.3, [&] { folder_.Write("templates/Yard.json", Yard("[[2, 0, 0], [2, 0, 6]]")); });
  EXPECT_THAT(RoadsInTrace(), ::testing::EndsWith("[[2.0,0.0,0.0],[2.0,0.0,6.0]]\n"));
  EXPECT_EQ(ScreenNotice::Text(), "");
}

}  // namespace
}  // namespace botyard::test
