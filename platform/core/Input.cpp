#include "platform/core/Input.h"

#include <algorithm>
#include <cmath>

namespace botyard {

namespace {
const char* kKeyNames[] = {"None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N",
                           "O",    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Escape", "Space", "Return"};
}

Key KeyFromName(const std::string& name) {
  for (size_t i = 1; i < std::size(kKeyNames); ++i)
    if (name == kKeyNames[i]) return Key(i);
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return Key(1 + (name[0] - 'a'));
  return Key::None;
}

const char* KeyName(Key key) {
  size_t i = size_t(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

bool Input::KeyWentDown(Key k) { return std::find(S().keys.begin(), S().keys.end(), k) != S().keys.end(); }

namespace {
// A position far off the screen is kept at the edge of the sane range, and one that is not a number at the
// corner: nothing downstream (a drag's travel, an aim) can turn a finite press into infinity or NaN.
glm::vec2 Sane(glm::vec2 p) {
  for (int i = 0; i < 2; ++i)
    p[i] = std::isfinite(p[i]) ? std::clamp(p[i], -Input::kMaxCoordinate, Input::kMaxCoordinate) : 0.0f;
  return p;
}
}  // namespace

void Input::SetRecorder(std::function<void(double, const InputEvent&)> recorder) {
  S().recorder = std::move(recorder);
  S().unlatched.clear();
}

bool Input::Take(const InputEvent& e) {
  if (S().divert && !S().inSource) {
    S().divert(e);
    return false;
  }
  if (S().recorder) S().unlatched.push_back(e);
  return true;
}

void Input::QueuePointerDown(glm::vec2 p) {
  if (Take({Pending::Down, Sane(p), true})) S().queue.push_back({Pending::Down, Sane(p), true});
}
void Input::QueuePointerMove(glm::vec2 p) {
  if (Take({Pending::Move, Sane(p), true})) S().queue.push_back({Pending::Move, Sane(p), true});
}
void Input::QueuePointerUp() {
  if (Take({Pending::Up})) S().queue.push_back({Pending::Up});
}
void Input::QueuePointerUp(glm::vec2 p) {
  if (Take({Pending::Up, Sane(p), true})) S().queue.push_back({Pending::Up, Sane(p), true});
}
void Input::QueuePointerCancel() {
  if (!Take({Pending::Cancel})) return;
  // Back to the last press: its moves and release, not yet seen by the game, go with the cancel.
  for (auto it = S().queue.end(); it != S().queue.begin();) {
    --it;
    if (it->kind == Pending::Down) break;
    if (it->kind == Pending::Up || it->kind == Pending::Move) it = S().queue.erase(it);
  }
  S().queue.push_back({Pending::Cancel});
}

void Input::QueueKey(Key k) {
  if (Take({Pending::KeyPress, {}, false, k})) S().queue.push_back({Pending::KeyPress, {}, false, k});
}

void Input::Latch(double time) {
  if (S().source) {
    S().inSource = true;
    S().source(time);
    S().inSource = false;
  }
  if (S().recorder) {
    // Copied first: a recorder may queue nothing, but it may stop itself.
    const std::vector<InputEvent> fresh = std::move(S().unlatched);
    S().unlatched.clear();
    for (const InputEvent& e : fresh)
      if (S().recorder) S().recorder(time, e);
  }
  S().down = S().up = S().cancelled = false;
  S().keys.clear();
  bool sawEdge = false;
  while (!S().queue.empty()) {
    const Pending e = S().queue.front();
    // One pointer edge per frame: a press and its release queued together are seen on two frames.
    bool edge = e.kind == Pending::Down || e.kind == Pending::Up || (e.kind == Pending::Cancel && S().held);
    if (edge && sawEdge) break;
    S().queue.pop_front();
    if (e.hasPosition) S().position = e.position;
    if (e.kind == Pending::Down && !S().held) {
      S().down = S().held = true;
    } else if (e.kind == Pending::Up && S().held) {
      S().up = true;
      S().held = false;
    } else if (e.kind == Pending::Cancel && S().held) {
      S().cancelled = true;
      S().held = false;
    } else if (e.kind == Pending::KeyPress) {
      S().keys.push_back(e.key);
    }
    sawEdge = sawEdge || edge;
  }
}

}  // namespace botyard
