#pragma once
// A class-wide variable's spelling (Time::deltaTime, Input::multiTouchEnabled) for a value that the running
// engine keeps: reading and assigning go to the current engine's state, so a new Engine starts from its own
// defaults and nothing of an earlier run is left in it.
#include <type_traits>

namespace botyard {

// `State::Current()` is the running engine's part of the state (or, with no engine, the idle one).
template <class State, auto Member>
struct RunValue {
  using Value = std::remove_reference_t<decltype(State::Current().*Member)>;
  static Value& Slot() { return State::Current().*Member; }
  operator Value() const { return Slot(); }
  Value Get() const { return Slot(); }
  const RunValue& operator=(Value v) const {
    Slot() = v;
    return *this;
  }
  const RunValue& operator+=(Value v) const {
    Slot() += v;
    return *this;
  }
};

}  // namespace botyard
