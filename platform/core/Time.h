#pragma once
// Frame time and game time. Written by the engine at the start of every frame; read by everyone.
#include <cstdint>

namespace botyard {

struct Time {
  static inline float deltaTime = 0.0f;          // this frame's game time step (dt × timeScale)
  static inline float unscaledDeltaTime = 0.0f;  // this frame's real step
  static inline double time = 0.0;               // game time since the engine started
  static inline float timeScale = 1.0f;
  static inline float fixedDeltaTime = 0.02f;    // physics step
  static inline int targetFrameRate = -1;        // frames per second the front end aims for; -1: as fast as vsync
  static inline uint64_t frameCount = 0;

  // A page's frame clock is read on a grid of 1/4 ms: its frame times then take few values, and a replay
  // carried in a link keeps each in a few bits instead of a float. Far finer than anyone sees or a robot feels.
  static constexpr int64_t kFrameGrid = 4000;  // steps of the grid per second
  static float OnFrameGrid(int64_t steps) { return float(double(steps) / double(kFrameGrid)); }

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    time = 0.0;
    timeScale = 1.0f;
    fixedDeltaTime = 0.02f;
    targetFrameRate = -1;
    frameCount = 0;
  }
};

}  // namespace botyard
