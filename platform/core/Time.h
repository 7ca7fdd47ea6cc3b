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
};

}  // namespace botyard
