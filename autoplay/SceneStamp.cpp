#include "autoplay/SceneStamp.h"

#include "grid/Levell.h"
#include "grid/RobotFactory.h"
#include "platform/core/Engine.h"

namespace botyard {

namespace {
// Counts the engine's scene loads, so that a stamp tells an old scene from a new one even where no level or
// factory changed (a menu scene after another).
class SceneLoads : public EngineSystem {
 public:
  void SceneLoaded() override { ++loads; }
  uint64_t loads = 0;
};
}  // namespace

SceneStamp SceneStamp::Now() {
  Engine* engine = Engine::Current();
  return {engine, engine ? engine->Service<SceneLoads>().loads : 0, Levell::instance, RobotFactory::instance};
}

}  // namespace botyard
