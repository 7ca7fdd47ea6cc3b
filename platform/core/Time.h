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
