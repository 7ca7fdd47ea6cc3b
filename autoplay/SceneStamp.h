#pragma once
// What a list of the scene's objects kept by the autoplayer was found for: the engine, its scene (counted by
// loads), the level and the factory in it. Another stamp means the list may be stale and is found again.
#include <cstdint>

#include "platform/core/Ref.h"

namespace botyard {

class Engine;
class Levell;
class RobotFactory;

struct SceneStamp {
  const Engine* engine = nullptr;
  uint64_t sceneLoads = 0;
  Ref<Levell> level;
  Ref<RobotFactory> factory;

  static SceneStamp Now();
  bool operator==(const SceneStamp&) const = default;
};

}  // namespace botyard
