#include "flow/ReplayLink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "flow/FrameTimeCode.h"
#include "platform/core/Input.h"
#include "platform/core/InputScript.h"

namespace botyard {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr float kQuantaPerPixel = 4.0f;
constexpr uint64_t kMostTick = 1000;  // microseconds: an event's time is kept to a millisecond at the coarsest
constexpr double kMostSeconds = 24 * 3600;  // a day of game time, as for a replay file's frames

// The event kinds as the link writes them; the low three bits of an event's first byte.
enum LinkKind : uint8_t { kDown = 0, kMove = 1, kUp = 2, kCancel = 3, kKey = 4 };
constexpr uint8_t kHasPosition = 0x08;
constexpr uint8_t kExactPosition = 0x10;  // on the quarter-pixel grid: quanta from the last position
// Off the grid a coordinate is written as the difference of its float's bits from the last one's: a finger's
// next position is near its last, and so is its bit pattern. Exact either way.
int64_t Bits(float v) {
  int32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
float FromBits(int64_t b) {
  const int32_t i = int32_t(b);
  float v;
  std::memcpy(&v, &i, sizeof v);
  return v;
}
// The time unit for a replay's input: under half its shortest frame, so that an event's time, rounded down to
// it, still falls due in the frame that queued the event and not in the one before.
uint64_t TickOf(const ReplayFile& r) {
  double shortest = 1.0;
  for (auto& [dt, count] : r.steps) shortest = std::min(shortest, double(dt));
  return std::clamp<uint64_t>(uint64_t(shortest * 1e6 / 2), 1, kMostTick);
}

class Writer {
 public:
  void Byte(uint8_t b) { out_.push_back(char(b)); }
  void Unsigned(uint64_t v) {
    while (v >= 0x80) {
      Byte(uint8_t(v) | 0x80);
      v >>= 7;
    }
    Byte(uint8_t(v));
  }
  void Signed(int64_t v) { Unsigned((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
  void Text(const std::string& s) {
    Unsigned(s.size());
    out_ += s;
  }
  void Blob(const std::string& s) { Text(s); }
  template <typename T>
  void Raw(T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out_.append(b, sizeof v);  // little-endian on every platform the game ships on
  }
  const std::string& Bytes() const { return out_; }

 private:
  std::string out_;
};

class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  size_t Left() const { return in_.size() - at_; }
  bool Byte(uint8_t& b) {
    if (at_ >= in_.size()) return false;
    b = uint8_t(in_[at_++]);
    return true;
  }
  bool Unsigned(uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b;
      if (!Byte(b)) return false;
      if (shift == 63 && b > 1) return false;  // past 64 bits
      v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Signed(int64_t& v) {
    uint64_t u;
    if (!Unsigned(u)) return false;
    v = int64_t(u >> 1) ^ -int64_t(u & 1);
    return true;
  }
  bool Text(std::string& s, size_t most) {
    uint64_t n;
    if (!Unsigned(n) || n > most || n > Left()) return false;
    s = in_.substr(at_, size_t(n));
    at_ += size_t(n);
    // Names and builds are plain text: nothing a link carries reaches the JSON writer as broken UTF-8.
    for (unsigned char c : s)
      if (c < 0x20 || c > 0x7e) return false;
    return true;
  }
  bool Blob(std::string& s) {
    uint64_t n;
    if (!Unsigned(n) || n > Left()) return false;
    s = in_.substr(at_, size_t(n));
    at_ += size_t(n);
    return true;
  }
  template <typename T>
  bool Raw(T& v) {
    if (Left() < sizeof v) return false;
    std::memcpy(&v, in_.data() + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  // A count of items that each take at least `each` bytes: more than the bytes left can hold is a lie.
  bool Count(uint64_t& n, size_t each) { return Unsigned(n) && n <= Left() / each; }

 private:
  const std::string& in_;
  size_t at_ = 0;
};

const char* const kOutcomes[] = {"won", "lost", "left"};
// Beside the outcome in the low two bits of the same byte.
constexpr uint8_t kAskHome = 4;
constexpr uint8_t kAskStars = 8;  // a replay for stars; its level number follows

// A position on the quarter-pixel grid, as whole quanta, when it lies on it exactly.
bool OnGrid(float v, int64_t& q) {
  const float scaled = v * kQuantaPerPixel;
  if (!(std::abs(scaled) <= 1e7f) || scaled != std::floor(scaled)) return false;
  q = int64_t(scaled);
  return true;
}
// Where the next position is expected, as float bits: a drag goes on as it went (the last step again), anything
// else starts where the pointer last was. Both ends of a link keep the same track.
struct Track {
  glm::vec2 last{0}, before{0};
  bool dragging = false;  // the last two positions were of one drag
  std::pair<int64_t, int64_t> Guess(uint8_t kind) const {
    if (kind == kMove && dragging)
      return {2 * Bits(last.x) - Bits(before.x), 2 * Bits(last.y) - Bits(before.y)};
    return {Bits(last.x), Bits(last.y)};
  }
  void Went(uint8_t kind, bool position, glm::vec2 p) {
    if (!position) {
      dragging = false;
      return;
    }
    dragging = kind == kMove || (kind == kDown);
    before = kind == kDown ? p : last;
    last = p;
  }
};

// The last position in quanta, rounded down when it lies off the grid: the same on both ends of a link.
void OnGridBelow(glm::vec2 p, int64_t& qx, int64_t& qy) {
  qx = int64_t(std::floor(p.x * kQuantaPerPixel));
  qy = int64_t(std::floor(p.y * kQuantaPerPixel));
}
}  // namespace

std::string ReplayLink::Base64Url(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : bytes) {
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(acc >> bits) & 63]);
    }
  }
  if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63]);
  return out;
}

bool ReplayLink::FromBase64Url(const std::string& text, std::string& bytes) {
  bytes.clear();
  if (text.size() % 4 == 1) return false;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '-') v = 62;
    else if (c == '_') v = 63;
    else return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(char((acc >> bits) & 0xff));
    }
  }
  return true;
}

std::string ReplayLink::Encode(const ReplayFile& r) {
  Writer w;
  w.Byte(uint8_t(kFormat));
  w.Text(r.build);
  w.Text(r.scene);
  w.Text(r.ask);
  w.Text(r.level);
  uint8_t outcome = 2;
  for (uint8_t i = 0; i < 3; ++i)
    if (r.outcome == kOutcomes[i]) outcome = i;
  w.Byte(uint8_t(outcome | (r.askHome ? kAskHome : 0) | (r.askStars ? kAskStars : 0)));
  if (r.askStars) w.Unsigned(uint64_t(r.askNumber));
  w.Unsigned(r.seed);
  w.Raw(r.clock.time);
  w.Raw(r.clock.fixedTime);
  w.Unsigned(r.clock.frame);
  for (uint64_t v : r.random) w.Raw(v);
  for (uint64_t v : r.looks) w.Raw(v);
  w.Unsigned(r.settings.size());
  for (auto& [key, value] : r.settings) {
    w.Text(key);
    w.Signed(value);
  }
  w.Unsigned(uint64_t(r.width));
  w.Unsigned(uint64_t(r.height));
  w.Unsigned(r.steps.size());
  w.Blob(FrameTimeCode::Encode(r.steps));
  InputScript script;
  r.Script(script, nullptr);
  const auto& events = script.Events();
  const uint64_t tick = TickOf(r);
  w.Unsigned(tick);
  w.Unsigned(events.size());
  int64_t lastTicks = 0;
  Track track;
  for (auto& e : events) {
    uint8_t kind = kDown;
    switch (e.kind) {
      case InputScript::Event::Down: kind = kDown; break;
      case InputScript::Event::Move: kind = kMove; break;
      case InputScript::Event::Up: kind = kUp; break;
      case InputScript::Event::Cancel: kind = kCancel; break;
      case InputScript::Event::KeyPress: kind = kKey; break;
    }
    int64_t qx = 0, qy = 0, lx = 0, ly = 0;
    const bool position = e.hasPosition && kind != kKey && kind != kCancel;
    const bool exact = position && OnGrid(e.position.x, qx) && OnGrid(e.position.y, qy);
    w.Byte(uint8_t(kind | (position ? kHasPosition : 0) | (exact ? kExactPosition : 0)));
    // Rounded down: the event still falls due in the frame that queued it, never a frame later. The nudge
    // (far under the input's 1e-9 s slack) keeps a time that a link gave from rounding down a tick again.
    const int64_t ticks = std::max(lastTicks, int64_t(std::floor(e.t * 1e6 / double(tick) + 1e-7)));
    w.Unsigned(uint64_t(ticks - lastTicks));
    lastTicks = ticks;
    if (exact) {
      OnGridBelow(track.last, lx, ly);
      w.Signed(qx - lx);
      w.Signed(qy - ly);
    } else if (position) {
      const auto [bx, by] = track.Guess(kind);
      w.Signed(Bits(e.position.x) - bx);
      w.Signed(Bits(e.position.y) - by);
    }
    track.Went(kind, position, e.position);
    if (kind == kKey) w.Text(KeyName(e.key));
  }
  return Base64Url(w.Bytes());
}

bool ReplayLink::Decode(const std::string& link, const std::string& thisBuild, ReplayFile& out, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "replay link: " + what;
    return false;
  };
  if (link.size() > kMaxText + 4096)
    return fail("longer than " + std::to_string(kMaxText >> 10) + " KiB: not a replay link");
  std::string text = link;
  const size_t mark = text.find("replay=");
  if (mark != std::string::npos) {
    text = text.substr(mark + 7);
    const size_t stop = text.find_first_of("&#");
    if (stop != std::string::npos) text.resize(stop);
  }
  if (text.empty()) return fail("empty: it carries no replay");
  if (text.size() > kMaxText) return fail("longer than " + std::to_string(kMaxText >> 10) + " KiB: not a replay link");
  std::string bytes;
  if (!FromBase64Url(text, bytes)) return fail("not base64url text (letters, digits, - and _): it was cut or changed");
  Reader r(bytes);
  const auto cut = [&] { return fail("cut short or damaged (it ends where more of the replay should be)"); };
  uint8_t format;
  if (!r.Byte(format)) return cut();
  if (format != kFormat)
    return fail("a link of another format (" + std::to_string(format) + "), this build reads format " +
                std::to_string(kFormat));
  ReplayFile f;
  uint8_t flags;
  if (!r.Text(f.build, 200) || !r.Text(f.scene, 200) || !r.Text(f.ask, 200) || !r.Text(f.level, 200) ||
      !r.Byte(flags))
    return cut();
  if ((flags & 3) == 3 || flags > (3 | kAskHome | kAskStars)) return fail("its outcome is none of won, lost or left");
  f.outcome = kOutcomes[flags & 3];
  f.askHome = (flags & kAskHome) != 0;
  f.askStars = (flags & kAskStars) != 0;
  if (f.askStars) {
    uint64_t number;
    if (!r.Unsigned(number)) return cut();
    if (number > 1000000) return fail("it asks for a level number no level has");
    f.askNumber = int(number);
  }
  if (!r.Unsigned(f.seed) || !r.Raw(f.clock.time) || !r.Raw(f.clock.fixedTime) || !r.Unsigned(f.clock.frame))
    return cut();
  for (auto& v : f.random)
    if (!r.Raw(v)) return cut();
  for (auto& v : f.looks)
    if (!r.Raw(v)) return cut();
  uint64_t n;
  if (!r.Count(n, 2)) return fail("it counts more settings than it holds");
  for (uint64_t i = 0; i < n; ++i) {
    std::string key;
    int64_t value;
    if (!r.Text(key, 200) || !r.Signed(value)) return cut();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
      return fail("setting \"" + key + "\" is not a 32-bit integer");
    f.settings[key] = int32_t(value);
  }
  uint64_t width, height;
  if (!r.Unsigned(width) || !r.Unsigned(height)) return cut();
  if (width > 1000000 || height > 1000000) return fail("its screen size is not a screen's");
  f.width = int(width);
  f.height = int(height);
  std::string frameTimes;
  if (!r.Unsigned(n) || !r.Blob(frameTimes)) return cut();
  if (!FrameTimeCode::Decode(frameTimes, n, f.steps)) return fail("its frame times are damaged");
  uint64_t tick;
  if (!r.Unsigned(tick)) return cut();
  // The unit follows from the frame times: any other would let an event fall due a frame early or late.
  if (tick != TickOf(f)) return fail("its input's time unit does not fit its frame times");
  if (!r.Count(n, 2)) return fail("it counts more input events than it holds");
  const int64_t mostTicks = int64_t(kMostSeconds * 1e6) / int64_t(tick);
  int64_t ticks = 0;
  Track track;
  for (uint64_t i = 0; i < n; ++i) {
    uint8_t head;
    uint64_t dt;
    if (!r.Byte(head) || !r.Unsigned(dt)) return cut();
    const uint8_t kind = head & 7;
    if (kind > kKey || head > 0x1f || ((head & kExactPosition) && !(head & kHasPosition)))
      return fail("input event " + std::to_string(i + 1) + " is of no kind the game knows");
    if (dt > uint64_t(mostTicks) || (ticks += int64_t(dt)) > mostTicks)
      return fail("input event " + std::to_string(i + 1) + " comes more than a day into the game");
    InputEvent e;
    e.kind = kind == kDown ? InputEvent::Down
             : kind == kMove ? InputEvent::Move
             : kind == kUp ? InputEvent::Up
             : kind == kCancel ? InputEvent::Cancel
                              : InputEvent::KeyPress;
    e.hasPosition = (head & kHasPosition) != 0;
    if (head & kHasPosition) {
      int64_t dx, dy;
      if (!r.Signed(dx) || !r.Signed(dy)) return cut();
      // Checked before it is added, so that no sum can overflow; the result against the game's own bound.
      const int64_t most = int64_t(1) << 33;
      if (dx < -most || dx > most || dy < -most || dy > most)
        return fail("input event " + std::to_string(i + 1) + " points off any screen");
      if (head & kExactPosition) {
        int64_t lx, ly;
        OnGridBelow(track.last, lx, ly);
        e.position = {float(double(lx + dx) / kQuantaPerPixel), float(double(ly + dy) / kQuantaPerPixel)};
      } else {
        const auto [gx, gy] = track.Guess(kind);
        const int64_t bx = gx + dx, by = gy + dy;
        if (bx < INT32_MIN || bx > INT32_MAX || by < INT32_MIN || by > INT32_MAX)
          return fail("input event " + std::to_string(i + 1) + " points off any screen");
        e.position = {FromBits(bx), FromBits(by)};
      }
      if (!(std::abs(e.position.x) <= Input::kMaxCoordinate && std::abs(e.position.y) <= Input::kMaxCoordinate))
        return fail("input event " + std::to_string(i + 1) + " points off any screen");
    }
    track.Went(kind, (head & kHasPosition) != 0, e.position);
    if (kind == kKey) {
      std::string name;
      if (!r.Text(name, 40)) return cut();
      e.key = KeyFromName(name);
      if (e.key == Key::None) return fail("input event " + std::to_string(i + 1) + " presses no key the game knows");
    }
    f.input.push_back(InputScript::Line(double(ticks) * double(tick) / 1e6, e));
  }
  if (r.Left() != 0) return fail("it has " + std::to_string(r.Left()) + " bytes past its end: it was changed");
  // Every check a replay file gets, the build's among them.
  return out.Parse(f.Text(), "link", thisBuild, error);
}

}  // namespace botyard
