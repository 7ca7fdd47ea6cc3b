#pragma once
// The shipped game scene with the autoplayer at the pointer, in process: one level forced, play starting at
// once, and a hook on each frame to watch what the pointer and the hook do.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "autoplay/AutoplayPlayer.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

namespace botyard::test {

class AutoplayGameTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  AutoplayGameTest() {
    Log::SetStderr(false);
    Screen::width = 1080;
    Screen::height = 1920;
  }
  ~AutoplayGameTest() override {
    player.reset();
    engine.reset();
    LevelManager::forcedLevel.clear();
    Input::Reset();
    Log::SetStderr(true);
  }

  void Start(const std::string& level, const std::string& skill, uint64_t seed) {
    engine = std::make_unique<Engine>(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR, .seed = seed});
    Settings::SetInt("LevelUp", 1);
    LevelManager::forcedLevel = level;
    const AutoplaySkill* s = AutoplaySkill::Find(skill);
    ASSERT_NE(s, nullptr) << skill;
    player = std::make_unique<AutoplayPlayer>(*s, seed);
    player->Install();
    ASSERT_TRUE(engine->LoadSceneNow("game"));
  }
  // Runs `seconds` of game time, calling `afterFrame` after every frame.
  void RunFor(double seconds, const std::function<void()>& afterFrame = nullptr) {
    const double until = Time::time + seconds;
    while (Time::time < until - 1e-9) {
      engine->Tick(kFrame);
      if (afterFrame) afterFrame();
    }
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<AutoplayPlayer> player;
};

}  // namespace botyard::test
