#pragma once
// The input model: one primary pointer (mouse or first finger) and keys, latched once per frame. Events are
// queued by the front end or an input script and become this frame's edges in the frame's input phase.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/RunValue.h"

namespace botyard {

enum class Key { None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, Escape, Space, Return };

Key KeyFromName(const std::string& name);  // "N", "Escape", ...; Key::None when unknown
const char* KeyName(Key key);

struct Screen {
  static inline int width = 1080;
  static inline int height = 1920;
};

// One queued event, as the front end or a script gives it (what a recording keeps).
struct InputEvent {
  enum Kind { Down, Move, Up, Cancel, KeyPress } kind = Down;
  glm::vec2 position{0};
  bool hasPosition = false;
  Key key = Key::None;
};

// What the running engine's input phase keeps (RunState): a new Engine starts with no press and no source.
struct InputState {
  std::deque<InputEvent> queue;
  std::function<void(double)> source;
  std::function<void(double, const InputEvent&)> recorder;
  std::function<void(const InputEvent&)> divert;
  std::vector<InputEvent> unlatched;  // queued since the last latch, for the recorder
  bool inSource = false;
  bool down = false, held = false, up = false, cancelled = false;
  glm::vec2 position{0};
  std::vector<Key> keys;
  bool multiTouchEnabled = true;

  static InputState& Current();
};

class Input {
 public:
  // Pointer positions are kept within this many pixels of the screen's corner (a screen is far smaller).
  static constexpr float kMaxCoordinate = 100000.0f;

  // This frame's state of the primary pointer.
  static bool PointerWentDown() { return S().down; }
  static bool PointerHeld() { return S().held; }
  static bool PointerWentUp() { return S().up; }
  // The held pointer was taken away without a release (the window lost focus): whatever a release would
  // do (a throw) must not happen; a drag simply ends.
  static bool PointerCancelled() { return S().cancelled; }
  // Pixels, x to the right, y up, z 0.
  static glm::vec3 PointerPosition() { return {S().position, 0.0f}; }
  static bool KeyWentDown(Key k);
  // With multi-touch off the engine reports at most one touch (the front end ignores further fingers).
  static constexpr RunValue<InputState, &InputState::multiTouchEnabled> multiTouchEnabled{};

  // Feeding.
  static void QueuePointerDown(glm::vec2 pixels);
  static void QueuePointerMove(glm::vec2 pixels);
  static void QueuePointerUp();
  static void QueuePointerUp(glm::vec2 pixels);
  // Ends the press in progress without a release. A release still waiting in the queue (one that came
  // together with the focus loss) is withdrawn with it.
  static void QueuePointerCancel();
  static void QueueKey(Key k);
  // Called at the start of the input phase with the frame's game time, to queue events that are due.
  static void SetSource(std::function<void(double time)> source) { S().source = std::move(source); }
  static const std::function<void(double time)>& Source() { return S().source; }

  // Hears every event queued from now on, with the game time of the frame that latches it (a recording of
  // the player's attempt). Null stops it.
  static void SetRecorder(std::function<void(double time, const InputEvent&)> recorder);
  // While set, events queued from outside the source (the front end: the player's own finger) go here
  // instead of into the game, so that a demo or a replay plays on untouched by the player.
  static void SetDivert(std::function<void(const InputEvent&)> divert) { S().divert = std::move(divert); }

  // The engine's input phase: turns queued events into this frame's edges. A press and a release queued in
  // the same frame are seen on two frames, so a quick tap is never lost.
  static void Latch(double time);
  // This run's input as a new engine has it: nothing queued, held or listening.
  static void Reset() { S() = InputState{}; }

 private:
  using Pending = InputEvent;
  static InputState& S() { return InputState::Current(); }
  // False when the event went to the divert instead of the game.
  static bool Take(const InputEvent& e);
};

}  // namespace botyard
