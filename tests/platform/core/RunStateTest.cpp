// Two engines in a row: whatever the first one's run changed, the second starts as a new run does.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/UiImage.h"
#include "tests/support/Harness.h"

namespace botyard {
namespace {

// One engine is run and left with changed clock, input, settings, random and camera state, then
// destroyed, and a second is built from the same options in the same process. Much of that state
// is reached through static members, so it could leak from one run to the next. The checks on the
// second engine look for starting values, and for content read again from the folder.
TEST(RunStateTest, ASecondEngineStartsCleanWhateverTheFirstLeft) {
  test::LogCapture log;
  const test::TestFolder content("runstate");
  content.Write("build.json", R"({"scenes": []})");
  content.Write("sprites/first.json", R"({"first": {"shape": "rect", "size": [4, 4]}})");
  const EngineOptions options{.contentFolder = content.Path().string(), .seed = 7};

  uint64_t firstDraw = 0, firstLook = 0;
  {
    Engine first(options);
    firstDraw = Random::Next();
    firstLook = Random::Looks().Next();
    // One draw more than is compared, so a stream that merely carried on could not pass for a
    // restarted one.
    Random::Next();
    Time::timeScale = 0.5f;
    Time::fixedDeltaTime = 0.05f;
    Time::targetFrameRate = 30;
    Input::multiTouchEnabled = false;
    Input::SetSource([](double) {});
    // No release follows, so the pointer is still held when the first engine goes.
    Input::QueuePointerDown({10, 10});
    Settings::SetInt("Coins", 5);
    Settings::BeginScratch();
    Engine::CreateObject("Eye")->AddComponent<Camera>();
    first.Tick(0.1f);
    first.Tick(0.1f);
    // These checks prove that the first run really left something behind; without them the later
    // ones could pass on state that was never changed.
    ASSERT_GT(Time::time, 0.0);
    ASSERT_TRUE(Input::PointerHeld());
    ASSERT_NE(Camera::Main(), nullptr);
    ASSERT_TRUE(UiImage::Sprites().Contains("first"));
  }
  // The content changed between the runs: the second one reads it afresh.
  content.Write("sprites/second.json", R"({"second": {"shape": "rect", "size": [8, 8]}})");

  Engine second(options);
  EXPECT_EQ(second.Frame(), 0u);
  EXPECT_EQ(Time::time, 0.0);
  EXPECT_EQ(Time::frameCount, 0u);
  EXPECT_EQ(Time::deltaTime, 0.0f);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Time::fixedDeltaTime, 0.02f);
  EXPECT_EQ(Time::targetFrameRate, -1);

  EXPECT_FALSE(Input::PointerHeld());
  EXPECT_FALSE(Input::Source());
  EXPECT_TRUE(Input::multiTouchEnabled);
  // A leftover press might surface only once a frame takes in queued input, hence a tick before
  // this check.
  second.Tick(0.1f);
  EXPECT_FALSE(Input::PointerWentDown()) << "a press queued in the first run";

  EXPECT_FALSE(Settings::HasKey("Coins"));
  EXPECT_FALSE(Settings::InScratch());

  EXPECT_EQ(Random::Next(), firstDraw);
  EXPECT_EQ(Random::Looks().Next(), firstLook);

  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_TRUE(UiImage::Sprites().Contains("first"));
  EXPECT_TRUE(UiImage::Sprites().Contains("second"));
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
}  // namespace botyard
