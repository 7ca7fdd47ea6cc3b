// SDL's events as the window hands them over, turned into the engine's input model.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/sdl/SdlInput.h"

namespace botyard {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

// The focus taken away with the mouse button or a finger down (another window, minimised, hidden), the
// release SDL sends before or after it included: the drag ends, and no frame sees the pointer go up — the
// hook is not thrown in the frame the game pauses.
TEST(SdlInputTest, LosingTheFocusWithThePointerDownCancelsTheDragWithoutARelease) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;  // after the press
  };
  const SDL_Event mouseUp = MouseButton(SDL_MOUSEBUTTONUP, 300, 400);
  const SDL_Event fingerUp = Finger(SDL_FINGERUP, 0.5f, 0.5f);
  const Case cases[] = {
      {"mouse: focus lost, then the release", {Window(SDL_WINDOWEVENT_FOCUS_LOST), mouseUp}},
      {"mouse: the release, then focus lost", {mouseUp, Window(SDL_WINDOWEVENT_FOCUS_LOST)}},
      {"mouse: minimised", {Window(SDL_WINDOWEVENT_MINIMIZED), mouseUp}},
      {"finger: hidden, then the release", {Window(SDL_WINDOWEVENT_HIDDEN), fingerUp}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input::Reset();
    SdlInput input;
    const bool finger = c.what[0] == 'f';
    input.Handle(finger ? Finger(SDL_FINGERDOWN, 0.4f, 0.4f) : MouseButton(SDL_MOUSEBUTTONDOWN, 200, 300), kWindow,
                 kWindow);
    Input::Latch(0.0);
    ASSERT_TRUE(Input::PointerHeld());
    for (const SDL_Event& e : c.events) input.Handle(e, kWindow, kWindow);
    bool wentUp = false, cancelled = false;
    for (int frame = 1; frame <= 3; ++frame) {
      Input::Latch(frame / 60.0);
      wentUp = wentUp || Input::PointerWentUp();
      cancelled = cancelled || Input::PointerCancelled();
    }
    EXPECT_FALSE(wentUp);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(Input::PointerHeld());
  }
  // Back in focus, a press and release are an ordinary tap.
  Input::Reset();
  SdlInput input;
  input.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED), kWindow, kWindow);
  input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), kWindow, kWindow);
  Input::Latch(0.0);
  input.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 10), kWindow, kWindow);
  Input::Latch(1 / 60.0);
  EXPECT_TRUE(Input::PointerWentUp());
  Input::Reset();
}

}  // namespace
}  // namespace botyard
