// --watch: one trace line per changed value, objects told apart when they share a path, poses watchable.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "platform/core/Trace.h"
#include "platform/core/Watch.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class WatchTest : public EngineTest {
 protected:
  WatchTest() { EXPECT_TRUE(Trace::Open(file.string(), nullptr)); }
  ~WatchTest() override {
    Trace::Close();
    fs::remove(file);
  }
  // The watch lines written since the last call, as "object=value" texts.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    for (size_t n = 0; std::getline(in, line); ++n) {
      if (n < read) continue;
      json j = json::parse(line);
      if (j["kind"] == "watch") out.push_back(j["object"].get<std::string>() + "=" + j["value"].dump());
    }
    read += out.size();
    return out;
  }
  // A frame, then a look at the watched values.
  std::vector<std::string> Step() {
    Frames(1);
    watch.Check(*engine);
    std::fflush(nullptr);
    return Lines();
  }
  Probe* Robot(SceneObject* parent, int number) {
    Probe* p = MakeProbe("Robot", parent);
    p->number = number;
    return p;
  }

  const fs::path file = fs::temp_directory_path() / ("botyard-watch-" + std::to_string(::getpid()) + ".jsonl");
  size_t read = 0;
  Watch watch;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(WatchTest, ObjectsSharingAPathAreNumberedInTheOrderTheyAppearAndKeepTheirNames) {
  ASSERT_TRUE(watch.Add("Probe.number", nullptr));
  SceneObject* lane = Engine::CreateObject("Lane");
  Probe* first = Robot(lane, 1);
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot=1")) << "alone on its path: the bare path, as always";
  Probe* second = Robot(lane, 2);
  Robot(lane, 3);
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot#2=2", "Lane/Robot#3=3")) << "the first keeps its name";
  second->number = 20;
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot#2=20")) << "a change names the one that changed";
  Engine::Destroy(second->gameObject());
  EXPECT_THAT(Step(), IsEmpty());
  Robot(lane, 4);
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot#4=4")) << "a number is never handed out twice";
  first->number = 10;
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot=10"));
}

TEST_F(WatchTest, AnObjectAloneOnItsPathThatIsReplacedReadsAsTheSameObject) {
  // A scene reload makes new objects on the old paths: their values are compared with the old ones, so
  // an unchanged value after a reload writes no line (traces of unique objects read as they always have).
  ASSERT_TRUE(watch.Add("Probe.number", nullptr));
  Probe* manager = MakeProbe("GameManager");
  manager->number = 5;
  EXPECT_THAT(Step(), ElementsAre("GameManager=5"));
  Engine::Destroy(manager->gameObject());
  Frames(1);
  MakeProbe("GameManager")->number = 5;
  EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(WatchTest, AnObjectMovedUnderANewParentIsNamedByItsNewPath) {
  ASSERT_TRUE(watch.Add("Probe.number", nullptr));
  SceneObject* lane = Engine::CreateObject("Lane");
  SceneObject* hook = Engine::CreateObject("Hook");
  Probe* robot = Robot(lane, 1);
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot=1"));
  robot->gameObject()->SetParent(hook, true);
  robot->number = 2;
  EXPECT_THAT(Step(), ElementsAre("Hook/Robot=2"));
  Robot(lane, 3);
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot=3")) << "the old path is free again";
}

TEST_F(WatchTest, APoseIsWatchedThroughTheTransformOfEachObjectWithTheType) {
  ASSERT_TRUE(watch.Add("Probe.Transform.worldPosition", nullptr));
  ASSERT_TRUE(watch.Add("Probe.Transform.localPosition", nullptr));
  SceneObject* lane = Engine::CreateObject("Lane");
  Probe* robot = Robot(lane, 1);
  robot->gameObject()->AddComponent<Probe>();  // a second probe on it: still one line per object
  robot->transform().localPosition = {1, 0, 0};
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot=[1.0,0.0,0.0]", "Lane/Robot=[1.0,0.0,0.0]"));
  lane->transform.localPosition = {0, 0, 2};
  EXPECT_THAT(Step(), ElementsAre("Lane/Robot=[1.0,0.0,2.0]")) << "the world position follows the parent";
  std::ifstream in(file);
  std::string last, line;
  while (std::getline(in, line)) last = line;
  EXPECT_EQ(json::parse(last)["field"], "Probe.Transform.worldPosition");
}

TEST_F(WatchTest, AnUnknownTypeFieldOrTransformMemberIsRefusedWithWhatThereIs) {
  const std::pair<const char*, const char*> cases[] = {
      {"Probe", "Type.field"},
      {"Nobody.number", "Nobody"},
      {"Probe.nothing", "nothing"},
      {"Probe.Transform.rotation", "worldPosition"},  // names the members it has
  };
  for (auto [watched, mentions] : cases) {
    std::string error;
    EXPECT_FALSE(watch.Add(watched, &error)) << watched;
    EXPECT_THAT(error, ::testing::HasSubstr(mentions)) << watched;
  }
}

}  // namespace
}  // namespace botyard::test
