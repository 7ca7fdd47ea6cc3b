#pragma once
// The shipped game scene with the autoplayer at the pointer, in process: one level forced, play starting at
// once; RunFor's after-frame hook watches what the pointer and the hook do.
#include <memory>
#include <string>

#include "autoplay/AutoplayPlayer.h"
#include "flow/LevelManager.h"
#include "platform/core/Settings.h"
#include "tests/support/Harness.h"

namespace botyard::test {

class AutoplayGameTest : public HarnessTest {
 protected:
  AutoplayGameTest() : HarnessTest({.startEngine = false}) {}
  ~AutoplayGameTest() override {
    player.reset();
    engine.reset();
    LevelManager::forcedLevel.clear();
  }

  void Start(const std::string& level, const std::string& skill, uint64_t seed) {
    StartEngine(seed);
    Settings::SetInt("LevelUp", 1);
    LevelManager::forcedLevel = level;
    const AutoplaySkill* s = AutoplaySkill::Find(skill);
    ASSERT_NE(s, nullptr) << skill;
    player = std::make_unique<AutoplayPlayer>(*s, seed);
    player->Install();
    LoadScene("game");
  }

  std::unique_ptr<AutoplayPlayer> player;
};

}  // namespace botyard::test
