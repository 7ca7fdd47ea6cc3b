// The level map's cost per frame on the shipped game scene (reported, not asserted), for a player who has
// reached level 25, 250 or 2,500: one frame of the map scrolling on, the discs re-placed and re-coloured.
// Goal: the same cost at every reach (only the discs in view exist; the counter "discs" says how many), far
// under a 60 Hz frame.
#include <benchmark/benchmark.h>

#include "flow/NextLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "screens/LevelMap.h"
#include "screens/Overlay.h"

namespace botyard {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_MapFrameWhileScrolling(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR});
  const int level = int(state.range(0));
  Settings::SetInt("Level", level);
  Settings::SetInt("Session", level + (level - 1) / 2);
  Settings::SetInt("LevelUp", 1);
  NextLoad::Get().AskHome();
  engine.LoadSceneNow("game");
  for (int i = 0; i < 3; ++i) engine.Tick(kFrame);
  Overlay::OpenByName("LevelMap");
  engine.Tick(kFrame);
  LevelMap* map = Engine::FindObjectOfType<LevelMap>();
  if (!map) {
    state.SkipWithError("no level map in the game scene");
    return;
  }
  float at = map->Scroll().High();
  for (auto _ : state) {
    at = at > 400.0f ? at - 37.0f : map->Scroll().High();
    map->Scroll().Jump(at);
    engine.Tick(kFrame);
  }
  state.counters["discs"] = double(map->PoolSize());
  if (!map->gameObject()->activeInHierarchy()) state.SkipWithError("the map closed");
}
BENCHMARK(BM_MapFrameWhileScrolling)->Arg(25)->Arg(250)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace botyard
