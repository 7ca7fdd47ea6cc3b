#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/core/Input.h"

namespace botyard {

// With an 800x600 window on a 1600x1200 framebuffer, (100, 50) becomes (200, 1100). A window size
// of zero falls back to a scale of 1 rather than dividing by zero.
glm::vec2 SdlInput::ToPixels(float x, float y, glm::ivec2 w, glm::ivec2 d) const {
  float sx = w.x > 0 ? float(d.x) / float(w.x) : 1.0f;
  float sy = w.y > 0 ? float(d.y) / float(w.y) : 1.0f;
  // Window coordinates grow downwards; the engine's pixels grow upwards.
  return {x * sx, float(d.y) - y * sy};
}

void SdlInput::Handle(const SDL_Event& e, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE) {
        quit_ = true;
      } else {
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        Key k = KeyFromName(name ? name : "");
        if (k != Key::None) Input::QueueKey(k);
      }
      break;
    // Touches also arrive as synthetic mouse events; those are skipped so a finger counts once.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
      mouseDown_ = true;
      Input::QueuePointerDown(ToPixels(float(e.button.x), float(e.button.y), windowSize, drawableSize));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
      Input::QueuePointerMove(ToPixels(float(e.motion.x), float(e.motion.y), windowSize, drawableSize));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      Input::QueuePointerUp(ToPixels(float(e.button.x), float(e.button.y), windowSize, drawableSize));
      break;
    // Fingers: normalised coordinates. With multi-touch off only the first finger is followed.
    case SDL_FINGERDOWN: {
      if (mouseDown_) break;
      if (fingerActive_ && !Input::multiTouchEnabled) break;
      if (fingerActive_) break;  // one primary pointer in any case
      fingerActive_ = true;
      finger_ = int64_t(e.tfinger.fingerId);
      Input::QueuePointerDown({e.tfinger.x * float(drawableSize.x), (1.0f - e.tfinger.y) * float(drawableSize.y)});
      break;
    }
    case SDL_FINGERMOTION:
      if (!fingerActive_ || int64_t(e.tfinger.fingerId) != finger_) break;
      Input::QueuePointerMove({e.tfinger.x * float(drawableSize.x), (1.0f - e.tfinger.y) * float(drawableSize.y)});
      break;
    case SDL_FINGERUP:
      if (!fingerActive_ || int64_t(e.tfinger.fingerId) != finger_) break;
      fingerActive_ = false;
      Input::QueuePointerUp({e.tfinger.x * float(drawableSize.x), (1.0f - e.tfinger.y) * float(drawableSize.y)});
      break;
    // Focus taken away with the button or finger down: the drag is cancelled, never released, so nothing is
    // thrown in the frame the game pauses, and the release SDL may send afterwards is not the player's.
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN) {
        mouseDown_ = fingerActive_ = false;
        Input::QueuePointerCancel();
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      controllersChanged_ = true;
      break;
    default:
      break;
  }
}

}  // namespace botyard
