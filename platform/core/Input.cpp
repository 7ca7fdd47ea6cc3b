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

bool Input::KeyWentDown(Key k) { return std::find(keys_.begin(), keys_.end(), k) != keys_.end(); }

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
  recorder_ = std::move(recorder);
  unlatched_.clear();
}

bool Input::Take(const InputEvent& e) {
  if (divert_ && !inSource_) {
    divert_(e);
    return false;
  }
  if (recorder_) unlatched_.push_back(e);
  return true;
}

void Input::QueuePointerDown(glm::vec2 p) {
  if (Take({Pending::Down, Sane(p), true})) queue_.push_back({Pending::Down, Sane(p), true});
}
void Input::QueuePointerMove(glm::vec2 p) {
  if (Take({Pending::Move, Sane(p), true})) queue_.push_back({Pending::Move, Sane(p), true});
}
void Input::QueuePointerUp() {
  if (Take({Pending::Up})) queue_.push_back({Pending::Up});
}
void Input::QueuePointerUp(glm::vec2 p) {
  if (Take({Pending::Up, Sane(p), true})) queue_.push_back({Pending::Up, Sane(p), true});
}
void Input::QueuePointerCancel() {
  if (!Take({Pending::Cancel})) return;
  // Back to the last press: its moves and release, not yet seen by the game, go with the cancel.
  for (auto it = queue_.end(); it != queue_.begin();) {
    --it;
    if (it->kind == Pending::Down) break;
    if (it->kind == Pending::Up || it->kind == Pending::Move) it = queue_.erase(it);
  }
  queue_.push_back({Pending::Cancel});
}

void Input::QueueKey(Key k) {
  if (Take({Pending::KeyPress, {}, false, k})) queue_.push_back({Pending::KeyPress, {}, false, k});
}

void Input::Latch(double time) {
  if (source_) {
    inSource_ = true;
    source_(time);
    inSource_ = false;
  }
  if (recorder_) {
    // Copied first: a recorder may queue nothing, but it may stop itself.
    const std::vector<InputEvent> fresh = std::move(unlatched_);
    unlatched_.clear();
    for (const InputEvent& e : fresh)
      if (recorder_) recorder_(time, e);
  }
  down_ = up_ = cancelled_ = false;
  keys_.clear();
  bool sawEdge = false;
  while (!queue_.empty()) {
    const Pending e = queue_.front();
    // One pointer edge per frame: a press and its release queued together are seen on two frames.
    bool edge = e.kind == Pending::Down || e.kind == Pending::Up || (e.kind == Pending::Cancel && held_);
    if (edge && sawEdge) break;
    queue_.pop_front();
    if (e.hasPosition) position_ = e.position;
    if (e.kind == Pending::Down && !held_) {
      down_ = held_ = true;
    } else if (e.kind == Pending::Up && held_) {
      up_ = true;
      held_ = false;
    } else if (e.kind == Pending::Cancel && held_) {
      cancelled_ = true;
      held_ = false;
    } else if (e.kind == Pending::KeyPress) {
      keys_.push_back(e.key);
    }
    sawEdge = sawEdge || edge;
  }
}

void Input::Reset() {
  queue_.clear();
  source_ = nullptr;
  recorder_ = nullptr;
  divert_ = nullptr;
  unlatched_.clear();
  inSource_ = false;
  down_ = held_ = up_ = cancelled_ = false;
  position_ = {0, 0};
  keys_.clear();
  multiTouchEnabled = true;
}

}  // namespace botyard
