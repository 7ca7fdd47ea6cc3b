#pragma once
// Everything a run of the engine changes as it plays: its clock, its input, its settings store and its random
// streams. Each Engine owns one, made with it and gone with it, so a new Engine starts clean by construction;
// the facades (Time, Input, Settings, Random) reach the running engine's through Current(). With no engine
// running they reach an idle state of their own (tests of a facade alone, a run's set-up before its engine).
//
// What the front end sets up for the whole process stays process-wide: the screen's size (the window, set
// before an engine starts and kept when a test restarts its engine), the data folder and the trace file (one
// for the process, shared by the run's engine and the engine that looks its levels up first).
// The engine's other parts keep theirs as engine services (Engine::Service): the camera list, the sprites.
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"

namespace botyard {

struct RunState {
  TimeState time;
  InputState input;
  SettingsState settings;
  RandomState random;

  static RunState& Current();
};

}  // namespace botyard
