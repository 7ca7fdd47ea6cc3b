/*
 * Picks the state the facades work on: the current engine's, or one static idle state when there
 * is none. The part accessors all go through RunState::Current, so they switch together.
 */
#include "platform/core/RunState.h"

#include "platform/core/Engine.h"

namespace botyard {

RunState& RunState::Current() {
  if (Engine* e = Engine::Current()) return *e->state_;
  static RunState idle;
  return idle;
}

TimeState& TimeState::Current() { return RunState::Current().time; }
InputState& InputState::Current() { return RunState::Current().input; }
SettingsState& SettingsState::Current() { return RunState::Current().settings; }
RandomState& RandomState::Current() { return RunState::Current().random; }

}  // namespace botyard
