#pragma once
// Timed input from JSON lines: {"t":2.0,"pointer":"down","x":540,"y":700}, {"t":2.2,"pointer":"up"},
// {"t":5,"key":"N"}. Pixels, y up. Events are queued into Input when the game time reaches them. A press the
// window took away without a release (focus lost) is {"t":3.1,"pointer":"cancel"}.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Input.h"

namespace botyard {

class InputScript {
 public:
  struct Event {
    double t = 0;
    enum Kind { Down, Move, Up, KeyPress, Cancel } kind = Down;
    glm::vec2 position{0};
    bool hasPosition = false;
    Key key = Key::None;
  };

  // False with a one-line message (file and line) when the file is missing or a line is malformed.
  bool Parse(const std::string& text, const std::string& fileName, std::string* error);
  bool Load(const std::string& path, std::string* error);
  // Queues every event whose time has come.
  void FeedUntil(double time);
  // Makes this script the input source of the engine.
  void Install();
  const std::vector<Event>& Events() const { return events_; }
  // One line of the format for an event queued at game time `t`, read back by Parse as it was.
  static std::string Line(double t, const InputEvent& e);

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
};

}  // namespace botyard
