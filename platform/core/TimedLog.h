#pragma once
// Writes a line to the log some time after it is enabled, optionally repeating: a marker for checking
// content and timings in headless traces ("boot done" at 1.5 s) without any game code.
#include <string>

#include "platform/core/Component.h"

namespace botyard {

class TimedLog : public Component {
 public:
  std::string text;
  float delay = 0.0f;  // seconds of game time after OnEnable
  float every = 0.0f;  // between repeats
  int times = 1;       // lines in all; each enable starts over

  void OnEnable() override;

 private:
  Routine Run();
};

}  // namespace botyard
