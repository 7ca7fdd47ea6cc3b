#pragma once
// What the next load of the game scene is asked to do otherwise than the progression would: wait on the
// home panel even for a player who has completed a level, or play a given level template again. Kept by the
// running engine, so a request outlives the reload it asks for and nothing else (a new engine starts with
// none); the load that follows takes it.
#include <string>

#include "platform/core/Engine.h"

namespace botyard {

class NextLoad : public EngineSystem {
 public:
  static NextLoad& Get() { return Engine::Get().Service<NextLoad>(); }

  void AskHome() { home_ = true; }
  void AskLevel(std::string name) { level_ = std::move(name); }
  // Each returns what was asked and leaves nothing asked.
  bool TakeHome();
  std::string TakeLevel();
  bool AskedHome() const { return home_; }
  const std::string& AskedLevel() const { return level_; }

 private:
  bool home_ = false;
  std::string level_;
};

}  // namespace botyard
