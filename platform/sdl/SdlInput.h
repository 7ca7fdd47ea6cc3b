#pragma once
// Turns SDL events into the engine's input model: the mouse and the first finger drive the primary pointer
// (pixels, y up), keys reach the key model, Escape and closing the window ask to quit, resizes update the
// screen size. Losing the focus cancels a press in progress (no release).
#include <cstdint>

#include <glm/glm.hpp>

union SDL_Event;

namespace botyard {

class SdlInput {
 public:
  // `drawableScale` maps window coordinates to framebuffer pixels (high-DPI screens).
  void Handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawableSize);
  bool QuitRequested() const { return quit_; }
  bool ControllersChanged() {
    bool c = controllersChanged_;
    controllersChanged_ = false;
    return c;
  }

 private:
  glm::vec2 ToPixels(float x, float y, glm::ivec2 windowSize, glm::ivec2 drawableSize) const;
  bool quit_ = false;
  bool controllersChanged_ = false;
  bool mouseDown_ = false;
  bool fingerActive_ = false;
  int64_t finger_ = 0;
};

}  // namespace botyard
