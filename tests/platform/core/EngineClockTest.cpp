// What playing a recorded attempt again needs of the engine: the clocks set between frames, frame times
// from a source of the replay's own, a word to the services just before a scene is built, and the random
// streams' state taken and given back.
#include <vector>

#include <gmock/gmock.h>

#include "platform/core/Random.h"
#include "tests/platform/core/EngineFixture.h"

namespace botyard::test {
namespace {

using EngineClockTest = EngineTest;

class FixedCounter : public Component {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

TEST_F(EngineClockTest, TheClocksGoOnFromWhereTheyAreSet) {
  FixedCounter* counter = Engine::CreateObject("counter")->AddComponent<FixedCounter>();
  engine->SetClock({.time = 10.015, .frame = 600, .fixedTime = 10.0});
  engine->Tick(0.004f);  // 10.019: the physics clock is not a step behind yet
  EXPECT_EQ(counter->steps, 0);
  EXPECT_EQ(Time::frameCount, 601u);
  engine->Tick(0.002f);  // 10.021
  EXPECT_EQ(counter->steps, 1);
  EXPECT_EQ(engine->GetClock().frame, 602u);
  EXPECT_NEAR(engine->GetClock().fixedTime, 10.02, 1e-9);
}

TEST_F(EngineClockTest, AStepSourceDecidesEachFrameTime) {
  std::vector<float> asked;
  engine->SetStepSource([&](float dt) {
    asked.push_back(dt);
    return 0.25f;
  });
  engine->Tick(0.016f);
  EXPECT_EQ(Time::unscaledDeltaTime, 0.25f);
  EXPECT_DOUBLE_EQ(Time::time, 0.25);
  EXPECT_EQ(asked, std::vector<float>{0.016f});
  engine->SetStepSource(nullptr);
  engine->Tick(0.016f);
  EXPECT_EQ(Time::unscaledDeltaTime, 0.016f);
}

class LoadWatcher : public EngineSystem {
 public:
  void SceneLoading(const std::string& name) override {
    heard.push_back(name + " loading, " + std::to_string(Engine::Get().Roots().size()) + " roots");
  }
  void SceneLoaded() override { heard.push_back("loaded, " + std::to_string(Engine::Get().Roots().size()) + " roots"); }
  std::vector<std::string> heard;
};

TEST_F(EngineClockTest, ServicesHearOfALoadBeforeTheSceneIsBuiltWithTheOldOneGone) {
  LoadScene("arena");
  const size_t roots = engine->Roots().size();
  ASSERT_GT(roots, 0u);
  LoadWatcher& watcher = engine->Service<LoadWatcher>();
  engine->ReloadActiveScene();
  engine->Tick(kFrame);
  EXPECT_EQ(watcher.heard, (std::vector<std::string>{"arena loading, 0 roots", "loaded, " + std::to_string(roots) + " roots"}));
}

TEST_F(EngineClockTest, ARandomStreamGivenBackItsStateDrawsTheSameNumbersAgain) {
  RandomStream stream(42);
  stream.Next();
  const RandomStream::State state = stream.GetState();
  const uint64_t a = stream.Next(), b = stream.Next();
  stream.SetState(state);
  EXPECT_EQ(stream.Next(), a);
  EXPECT_EQ(stream.Next(), b);
}

}  // namespace
}  // namespace botyard::test
