/*
 * Plays timed input from a text with one JSON object per line. Load reads a file and hands it to
 * Parse, which builds a list of events sorted by time. Install makes FeedUntil the source that
 * Input::Latch calls before it drains its queue, so events that are due can take effect in that
 * same frame. Line writes an event in the form Parse reads.
 */
#include "platform/core/InputScript.h"

#include <cmath>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace botyard {

// Replaces any earlier script and rewinds to its start. The first bad line fails the whole text
// and leaves no events.
bool InputScript::Parse(const std::string& text, const std::string& fileName, std::string* error) {
  events_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + what;
    events_.clear();
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Blank lines are skipped but still counted, so the number in an error matches the file.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (!j.contains("t") || !j["t"].is_number() || j["t"].get<double>() < 0) return fail("needs a time \"t\" >= 0");
    Event e;
    e.t = j["t"].get<double>();
    if (j.contains("pointer")) {
      if (!j["pointer"].is_string()) return fail("\"pointer\" must be down, move, up or cancel");
      std::string p = j["pointer"].get<std::string>();
      if (p == "down") e.kind = Event::Down;
      else if (p == "move") e.kind = Event::Move;
      else if (p == "up") e.kind = Event::Up;
      else if (p == "cancel") e.kind = Event::Cancel;
      else return fail("\"pointer\" must be down, move, up or cancel");
      bool hx = j.contains("x"), hy = j.contains("y");
      if (hx != hy || (hx && (!j["x"].is_number() || !j["y"].is_number()))) return fail("needs both numbers \"x\" and \"y\"");
      if (hx) {
        const double x = j["x"].get<double>(), y = j["y"].get<double>();
        // Checked as doubles, before narrowing to float: 100000 passes, 100001 is refused.
        if (!(std::abs(x) <= Input::kMaxCoordinate && std::abs(y) <= Input::kMaxCoordinate))
          return fail("\"x\" and \"y\" must be pixels within " + std::to_string(int(Input::kMaxCoordinate)) +
                      " of the screen's corner");
        e.position = {float(x), float(y)};
        e.hasPosition = true;
      } else if (e.kind != Event::Up && e.kind != Event::Cancel) {
        return fail("pointer " + p + " needs \"x\" and \"y\"");
      }
    } else if (j.contains("key")) {
      if (!j["key"].is_string() || KeyFromName(j["key"].get<std::string>()) == Key::None)
        return fail("unknown key");
      e.kind = Event::KeyPress;
      e.key = KeyFromName(j["key"].get<std::string>());
    } else {
      return fail("needs \"pointer\" or \"key\"");
    }
    events_.push_back(e);
  }
  // Stable, so events with equal times keep their order in the file: a down and an up both at 1.0
  // stay a press, then a release.
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.t < b.t; });
  return true;
}

bool InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read input script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path, error);
}

void InputScript::FeedUntil(double time) {
  // The small slack absorbs rounding in summed frame times: an event at 0.3 is fed when time reads
  // 0.2999999999. The index only moves forward, so no event is queued twice.
  while (next_ < events_.size() && events_[next_].t <= time + 1e-9) {
    const Event& e = events_[next_++];
    switch (e.kind) {
      case Event::Down: Input::QueuePointerDown(e.position); break;
      case Event::Move: Input::QueuePointerMove(e.position); break;
      case Event::Up:
        // Without a position the release happens wherever the pointer last was.
        if (e.hasPosition) Input::QueuePointerUp(e.position);
        else Input::QueuePointerUp();
        break;
      case Event::KeyPress: Input::QueueKey(e.key); break;
      case Event::Cancel: Input::QueuePointerCancel(); break;
    }
  }
}

std::string InputScript::Line(double t, const InputEvent& e) {
  nlohmann::json j = nlohmann::json::object();
  j["t"] = t;
  switch (e.kind) {
    case InputEvent::Down: j["pointer"] = "down"; break;
    case InputEvent::Move: j["pointer"] = "move"; break;
    case InputEvent::Up: j["pointer"] = "up"; break;
    case InputEvent::Cancel: j["pointer"] = "cancel"; break;
    case InputEvent::KeyPress: j["key"] = KeyName(e.key); break;
  }
  if (e.hasPosition && e.kind != InputEvent::KeyPress && e.kind != InputEvent::Cancel) {
    j["x"] = e.position.x;
    j["y"] = e.position.y;
  }
  return j.dump();
}

void InputScript::Install() {
  // The source keeps a bare pointer to this script, which must outlive it or be replaced as source
  // first.
  Input::SetSource([this](double time) { FeedUntil(time); });
}

}  // namespace botyard
