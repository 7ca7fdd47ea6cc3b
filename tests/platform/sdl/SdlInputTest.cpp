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

SDL_Event Touched(SDL_Event e) {
  e.button.which = SDL_TOUCH_MOUSEID;  // the same field for a button and a motion
  return e;
}

SDL_Event Motion(int x, int y, bool touch = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = touch ? SDL_TOUCH_MOUSEID : 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event FingerOf(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e = Finger(type, x, y);
  e.tfinger.fingerId = id;
  return e;
}

SDL_Event KeyDown(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// What reaches the input model, event for event: a finger counts once (SDL's mouse made from it is dropped),
// the mouse and a finger never drive the pointer at once, only the first finger is followed, window
// coordinates become framebuffer pixels on a high-DPI screen, and y grows upwards.
TEST(SdlInputTest, EventsBecomeThePointerOnceInFramebufferPixelsYUp) {
  struct Want {
    InputEvent::Kind kind;
    glm::vec2 at{0};
    Key key = Key::None;
  };
  struct Case {
    const char* what;
    glm::ivec2 window, drawable;
    std::vector<SDL_Event> events;
    std::vector<Want> want;
  };
  const glm::ivec2 hiDpi{1080, 1920};
  SDL_Event right = MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
  right.button.button = SDL_BUTTON_RIGHT;
  const Case cases[] = {
      {"mouse, 1:1", kWindow, kWindow,
       {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), Motion(110, 260), MouseButton(SDL_MOUSEBUTTONUP, 120, 300)},
       {{InputEvent::Down, {100, 760}}, {InputEvent::Move, {110, 700}}, {InputEvent::Up, {120, 660}}}},
      {"mouse on a 2x screen", kWindow, hiDpi,
       {MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), MouseButton(SDL_MOUSEBUTTONUP, 540, 960)},
       {{InputEvent::Down, {200, 1520}}, {InputEvent::Up, {1080, 0}}}},
      {"finger, with SDL's mouse made from it", kWindow, hiDpi,
       {Finger(SDL_FINGERDOWN, 0.25f, 0.75f), Touched(MouseButton(SDL_MOUSEBUTTONDOWN, 135, 720)),
        Finger(SDL_FINGERMOTION, 0.5f, 0.5f), Motion(270, 480, true), Finger(SDL_FINGERUP, 0.5f, 0.25f),
        Touched(MouseButton(SDL_MOUSEBUTTONUP, 270, 240))},
       {{InputEvent::Down, {270, 480}}, {InputEvent::Move, {540, 960}}, {InputEvent::Up, {540, 1440}}}},
      {"a second finger is not followed", kWindow, kWindow,
       {FingerOf(SDL_FINGERDOWN, 1, 0.5f, 0.5f), FingerOf(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
        FingerOf(SDL_FINGERMOTION, 2, 0.2f, 0.2f), FingerOf(SDL_FINGERUP, 2, 0.2f, 0.2f),
        FingerOf(SDL_FINGERUP, 1, 0.5f, 0.5f)},
       {{InputEvent::Down, {270, 480}}, {InputEvent::Up, {270, 480}}}},
      {"the mouse while a finger is down, and a finger while the mouse is", kWindow, kWindow,
       {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Motion(20, 20),
        Finger(SDL_FINGERUP, 0.5f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10),
        Finger(SDL_FINGERDOWN, 0.1f, 0.1f), MouseButton(SDL_MOUSEBUTTONUP, 10, 20)},
       {{InputEvent::Down, {270, 480}}, {InputEvent::Up, {270, 480}}, {InputEvent::Down, {10, 950}},
        {InputEvent::Up, {10, 940}}}},
      {"no press: another button, a release never pressed", kWindow, kWindow,
       {right, MouseButton(SDL_MOUSEBUTTONUP, 5, 5), FingerOf(SDL_FINGERUP, 3, 0.5f, 0.5f)},
       {}},
      {"keys, held ones once", kWindow, kWindow, {KeyDown(SDLK_n), KeyDown(SDLK_n, true), KeyDown(SDLK_F13)},
       {{InputEvent::KeyPress, {0, 0}, Key::N}}},
      {"a window of no size yet: 1:1", {0, 0}, kWindow, {MouseButton(SDL_MOUSEBUTTONDOWN, 30, 60)},
       {{InputEvent::Down, {30, 900}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input::Reset();
    std::vector<InputEvent> got;
    Input::SetRecorder([&](double, const InputEvent& e) { got.push_back(e); });
    SdlInput input;
    for (const SDL_Event& e : c.events) input.Handle(e, c.window, c.drawable);
    Input::Latch(0.0);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, c.want[i].kind) << i;
      if (c.want[i].kind == InputEvent::KeyPress) EXPECT_EQ(got[i].key, c.want[i].key) << i;
      else EXPECT_EQ(got[i].position, c.want[i].at) << i;
    }
    EXPECT_FALSE(input.QuitRequested());
  }
  Input::Reset();
}

}  // namespace
}  // namespace botyard
