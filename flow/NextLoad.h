#pragma once
// What the next load of the game scene is asked to do otherwise than the progression would: wait on the
// home panel even for a player who has completed a level (with the level map open, if asked), or play a given
// level template again (as the progression's level, or as a replay for stars that leaves it alone). Kept by the
// running engine, so a request outlives the reload it asks for and nothing else (a new engine starts with
// none); the load that follows takes it.
#include <string>

#include "platform/core/Engine.h"

namespace botyard {

class NextLoad : public EngineSystem {
 public:
  static NextLoad& Get() { return Engine::Get().Service<NextLoad>(); }

  void AskHome() { home_ = true; }
  void AskLevel(std::string name) { level_ = {std::move(name), false, 0}; }
  // A won level played again for stars from the level map: the progression stays where it is. `number` is
  // the level number shown while it is played (0 for a bonus level).
  void AskReplay(std::string name, int number) { level_ = {std::move(name), true, number}; }
  // The home panel opens with the level map over it.
  void AskMap() { map_ = true; }
  struct Level {
    std::string name;  // "" when none was asked
    bool replay = false;
    int number = 0;
  };
  // Each returns what was asked and leaves nothing asked.
  bool TakeHome();
  Level TakeLevel();
  bool TakeMap();
  // What the next load is asked for, left asked (an attempt records it as it begins).
  bool AskedHome() const { return home_; }
  const Level& AskedLevel() const { return level_; }

 private:
  bool home_ = false;
  bool map_ = false;
  Level level_;
};

}  // namespace botyard
