// Loading and reloading scenes at the end of the frame, and the background load.
#include <gmock/gmock.h>

#include "tests/platform/core/EngineFixture.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

using ::testing::ElementsAre;

using SceneLoadTest = EngineTest;

TEST_F(SceneLoadTest, AReloadTakesEffectAtTheEndOfTheFrameAndBuildsAFreshScene) {
  ASSERT_TRUE(engine->LoadSceneNow("arena"));
  // Held as a handle because the reload destroys the object, and a plain pointer could not tell
  // that.
  Ref<SceneObject> oldGround(Engine::Find("Ground"));
  Probe* ground = oldGround->GetComponent<Probe>();
  bool stillThereInLateUpdate = false;
  // Asks for the reload during Update of frame 2, so LateUpdate of the same frame can show that
  // the old scene is still whole.
  ground->onUpdate = [&](Probe&) {
    if (Time::frameCount == 2) Scenes::ReloadActive();
  };
  ground->onLateUpdate = [&](Probe&) {
    if (Time::frameCount == 2) stillThereInLateUpdate = oldGround.Get() != nullptr;
  };
  Frames(2);
  EXPECT_TRUE(stillThereInLateUpdate);
  // The old handle stays empty even though the fresh scene has an object with the same name.
  EXPECT_EQ(oldGround.Get(), nullptr);
  ASSERT_NE(Engine::Find("Ground"), nullptr);
  EXPECT_EQ(Scenes::ActiveName(), "arena");
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  // The fresh scene starts on the next frame.
  ProbeLog::Clear();
  Frames(1);
  // OnCreate and OnEnable are absent from this frame's calls; only Start and the updates belong to
  // it.
  EXPECT_THAT(ProbeLog::With("ground."), ElementsAre("ground.Start", "ground.Update", "ground.LateUpdate"));
}

TEST_F(SceneLoadTest, LoadByNameReplacesTheSceneAndDropsPendingDestroys) {
  ASSERT_TRUE(engine->LoadSceneNow("arena"));
  Engine::Destroy(Engine::Find("Ground"), 5.0f);
  Scenes::Load("boot");
  Frames(1);
  EXPECT_EQ(Scenes::ActiveName(), "boot");
  EXPECT_EQ(Scenes::ActiveBuildIndex(), 0);
  EXPECT_EQ(Engine::Find("Ground"), nullptr);
  EXPECT_NE(Engine::Find("Clock"), nullptr);
  // Runs past the five seconds of the delayed destroy, which must not strike an object of the new
  // scene.
  RunUntil(6.0);
  EXPECT_NE(Engine::Find("Clock"), nullptr);
}

TEST_F(SceneLoadTest, ABackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(engine->LoadSceneNow("boot"));
  auto op = Scenes::LoadAsync(1);
  op->allowActivation = false;
  float last = 0;
  // Progress may only rise and must stop at 0.9, however many frames pass, while the old scene
  // stays active.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_GE(op->progress, last);
    EXPECT_LE(op->progress, 0.9f);
    last = op->progress;
    EXPECT_FALSE(op->done);
    EXPECT_EQ(Scenes::ActiveName(), "boot");
  }
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  op->allowActivation = true;
  Frames(1);
  EXPECT_TRUE(op->done);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(Scenes::ActiveName(), "arena");
  EXPECT_NE(Engine::Find("Ground"), nullptr) << "done only once the new scene is built";
}

TEST_F(SceneLoadTest, ABackgroundLoadOfAMissingIndexIsReportedAndNeverCompletes) {
  // An operation is returned even for a bad index, so a caller that waits on done would wait
  // forever.
  auto op = Scenes::LoadAsync(9);
  Frames(5);
  EXPECT_FALSE(op->done);
  EXPECT_THAT(Errors(), ElementsAre("scenes: no scene at build index 9"));
}

TEST_F(SceneLoadTest, AHeadlessClockLogsAtItsTimes) {
  ASSERT_TRUE(engine->LoadSceneNow("boot"));
  std::vector<double> at;
  // The subscription is declared after the list its sink writes to, so it goes first and the sink
  // never outlives the list.
  Subscription s = Log::AddSink([&](LogLevel, const std::string& t) {
    if (t == "tick") at.push_back(Time::time);
  });
  RunUntil(4.0);
  // The ticks are due at 0.5, 1.5 and 2.5 s. The run lasts until 4 s, so a fourth one at 3.5 would
  // be caught.
  ASSERT_EQ(at.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(at[size_t(i)], 0.5 + i - 1e-6);
    EXPECT_LT(at[size_t(i)], 0.5 + i + 2 * kFrame);
  }
}

// Templates in a folder build.json names "onDemand" are not read ahead by a background load: a scene with a
// long tail of such levels loads as fast as without them, and each is read when first asked for.
TEST(SceneLoadOnDemandTest, ABackgroundLoadLeavesOnDemandTemplatesUnreadUntilAsked) {
  for (const bool onDemand : {false, true}) {
    SCOPED_TRACE(onDemand ? "on demand" : "read ahead");
    const TestFolder content("on-demand");
    content.Write("build.json", std::string(R"({"scenes": ["first", "second"])") +
                                    (onDemand ? R"(, "onDemand": ["levels/later"]})" : "}"));
    content.Write("scenes/first.json", R"({"objects": []})");
    content.Write("scenes/second.json", R"({"objects": [{"name": "There"}]})");
    content.Write("templates/Near.json", R"({"name": "Near"})");
    for (int i = 0; i < 6; ++i) content.Write("levels/later/Far" + std::to_string(i) + ".json", R"({"name": "Far"})");
    Harness run({.content = content.Path().string()});
    run.LoadScene("first");
    auto op = Scenes::LoadAsync(1);
    int frames = 0;
    while (!op->done && frames < 20) {
      run.Frames(1);
      ++frames;
    }
    ASSERT_TRUE(op->done);
    // Two files a frame, and the scene is built in the frame of the last: the scene and Near in one frame;
    // six more files take three frames more.
    EXPECT_EQ(frames, onDemand ? 1 : 4);
    EXPECT_TRUE(run.FindTemplate("Far3")) << "read when asked for";
  }
}

}  // namespace
}  // namespace botyard::test
