// The autoplayer's cost per frame on the shipped game scene (reported, not asserted): Level8 played by each
// skill for 120 game seconds (the screens between levels and the next levels included, as a headless run
// plays them). The time is that of the player's own step alone (look, plan, touch); the counter
// "frame_us" is the whole frame's, the player included, and "x_real_time" what that makes of the game.
// Goal: the headless game with the expert at >= 2,000x real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "autoplay/AutoplayPlayer.h"
#include "flow/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

namespace botyard {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSeconds = 120.0;
const char* const kSkills[] = {"random", "casual", "greedy", "expert"};

void BM_AutoplayerFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Log::SetStderr(false);
  const AutoplaySkill& skill = *AutoplaySkill::Find(kSkills[state.range(0)]);
  state.SetLabel(skill.name);
  double frames = 0, frameSeconds = 0;
  for (auto _ : state) {
    Screen::width = 1080;
    Screen::height = 1920;
    Input::Reset();
    Settings::SetInt("LevelUp", 1);
    LevelManager::forcedLevel = "Level8";
    auto engine = std::make_unique<Engine>(EngineOptions{.contentFolder = BOTYARD_CONTENT_DIR, .seed = 7});
    AutoplayPlayer player(skill, 7);
    Clock::duration stepping{};
    Input::SetSource([&](double time) {
      const auto t0 = Clock::now();
      player.Step(time);
      stepping += Clock::now() - t0;
    });
    engine->LoadSceneNow("game");
    const auto t0 = Clock::now();
    int n = 0;
    while (Time::time < kSeconds) {
      engine->Tick(kFrame);
      ++n;
    }
    frameSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    frames += n;
    state.SetIterationTime(std::chrono::duration<double>(stepping).count() / n);
    Input::SetSource(nullptr);
    engine.reset();
    LevelManager::forcedLevel.clear();
  }
  state.counters["frame_us"] = benchmark::Counter(1e6 * frameSeconds / frames);
  state.counters["x_real_time"] = benchmark::Counter(frames * kFrame / frameSeconds);
}
BENCHMARK(BM_AutoplayerFrame)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
}  // namespace botyard
