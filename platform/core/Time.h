#pragma once
// Frame time and game time. Written by the engine at the start of every frame; read by everyone. Each Engine
// keeps its own clock (RunState): a new one starts at time 0.
#include <cstdint>

#include "platform/core/RunValue.h"

namespace botyard {

struct TimeState {
  float deltaTime = 0.0f;          // this frame's game time step (dt × timeScale)
  float unscaledDeltaTime = 0.0f;  // this frame's real step
  double time = 0.0;               // game time since the engine started
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;    // physics step
  int targetFrameRate = -1;        // frames per second the front end aims for; -1: as fast as vsync
  uint64_t frameCount = 0;

  static TimeState& Current();
};

struct Time {
  static constexpr RunValue<TimeState, &TimeState::deltaTime> deltaTime{};
  static constexpr RunValue<TimeState, &TimeState::unscaledDeltaTime> unscaledDeltaTime{};
  static constexpr RunValue<TimeState, &TimeState::time> time{};
  static constexpr RunValue<TimeState, &TimeState::timeScale> timeScale{};
  static constexpr RunValue<TimeState, &TimeState::fixedDeltaTime> fixedDeltaTime{};
  static constexpr RunValue<TimeState, &TimeState::targetFrameRate> targetFrameRate{};
  static constexpr RunValue<TimeState, &TimeState::frameCount> frameCount{};
  // A page's frame clock is read on a grid of 1/4 ms: its frame times then take few values, and a replay
  // carried in a link keeps each in a few bits instead of a float. Far finer than anyone sees or a robot feels.
  static constexpr int64_t kFrameGrid = 4000;  // steps of the grid per second
  static float OnFrameGrid(int64_t steps) { return float(double(steps) / double(kFrameGrid)); }
};

}  // namespace botyard
