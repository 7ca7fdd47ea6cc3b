#include "autoplay/ThrowSim.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace botyard {

namespace {
constexpr float kArrived = 0.1f;
constexpr int kMaxCaught = 3;
constexpr int kNever = 1 << 30;

glm::vec2 MoveTowards(glm::vec2 from, glm::vec2 to, float step) {
  const glm::vec2 gap = to - from;
  const float d = glm::length(gap);
  if (d <= step || d == 0.0f) return to;
  return from + gap * (step / d);
}
// The hook's flight along a line when nothing turns it back early: where it is after each frame's move and,
// once it is on its way back, how far from home it was before that move (-1 while it still flies out). It
// depends on the line alone, and the planner tries the same few lines again and again.
struct Flight {
  static constexpr int kBlock = 16;  // frames boxed together
  std::vector<glm::vec2> at;
  std::vector<float> home;
  int back = 0;  // the frame it is home with nothing on it; 0: not within its frames
  // The box the hook stays in over frames kBlock * b ... kBlock * b + kBlock - 1.
  std::vector<glm::vec2> lo, hi;
};

using LineKey = std::array<uint32_t, 6>;  // the line's exact bits: the same bits, the same flight

uint32_t Bits(float f) {  // (the browser's library has no std::bit_cast)
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

struct LineKeyHash {
  size_t operator()(const LineKey& k) const {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t v : k) h = (h ^ v) * 1099511628211ull;
    return size_t(h);
  }
};

const Flight& FlightOf(const ThrowLine& line, glm::vec2 target, float step, int frames) {
  thread_local std::unordered_map<LineKey, Flight, LineKeyHash> flights;
  const LineKey key = {Bits(line.start.x), Bits(line.start.y), Bits(line.dir.x),
                       Bits(line.dir.y),   Bits(line.reach),   Bits(line.speed)};
  if (auto found = flights.find(key); found != flights.end()) return found->second;
  if (flights.size() >= 4096) flights.clear();  // a new level's lines; the old ones are not tried again
  Flight flight;
  flight.at.resize(size_t(frames) + 1);
  flight.home.resize(size_t(frames) + 1);
  glm::vec2 p = line.start;
  bool pulling = false;
  for (int k = 1; k <= frames; ++k) {
    if (!pulling) {
      if (glm::distance(p, target) > kArrived) p = MoveTowards(p, target, step);
      else pulling = true;
    }
    flight.home[size_t(k)] = -1.0f;
    if (pulling) {
      flight.home[size_t(k)] = glm::distance(p, line.start);
      if (flight.back == 0 && flight.home[size_t(k)] <= 1e-3f) flight.back = k;
      p = MoveTowards(p, line.start, step);
    }
    flight.at[size_t(k)] = p;
  }
  for (int k = 1; k <= frames; ++k) {
    const size_t b = size_t(k / Flight::kBlock);
    if (b >= flight.lo.size()) {
      flight.lo.push_back(flight.at[size_t(k)]);
      flight.hi.push_back(flight.at[size_t(k)]);
    }
    flight.lo[b] = glm::min(flight.lo[b], flight.at[size_t(k)]);
    flight.hi[b] = glm::max(flight.hi[b], flight.at[size_t(k)]);
  }
  return flights.emplace(key, std::move(flight)).first->second;
}
}  // namespace

ThrowOutcome ThrowSim::Run(const ThrowLine& line, const RobotForecast& robots, int delayFrames, int emptyTiles,
                           float touch) {
  ThrowOutcome out;
  const glm::vec2 target = line.start + line.dir * line.reach;
  const float step = line.speed * RobotForecast::kFrame;
  const int frames = int(2.0f * line.reach / std::max(step, 0.01f)) + 8;

  // The hook never leaves the line between its rest point and its target, so only the robots that come
  // within a touch of that line in the frames it is out can take part. (The margin covers the rounding of
  // its steps.) The others are left out; that changes nothing of what the throw does.
  struct Candidate {
    int robot;
    int first, last;  // the forecast's frames in which it may be near the line
    // Bit b: it may be near the hook in the flight's block b of frames, while the hook follows its flight
    // and the robot walks on.
    uint64_t nearFlight;
    int frozenAt;     // the frame it stands still from (a catch behind it on its road)
    bool touching, caught;
  };
  const Flight& flight = FlightOf(line, target, step, frames);
  thread_local std::vector<Candidate> candidates;
  candidates.clear();
  const glm::vec2 reachLo = glm::min(line.start, target) - glm::vec2(touch + 0.01f);
  const glm::vec2 reachHi = glm::max(line.start, target) + glm::vec2(touch + 0.01f);
  int nearUntil = -1;  // past this frame no robot is near the line (while none stands still)
  uint64_t nearAny = 0;  // blocks of the flight some robot may be near
  for (size_t i = 0; i < robots.Count(); ++i) {
    int first = 0, last = 0;
    if (!robots.MayBeIn(i, delayFrames + 1, delayFrames + frames, reachLo, reachHi, first, last)) continue;
    uint64_t near = flight.lo.size() > 64 ? ~uint64_t(0) : 0;
    for (size_t b = 0; b < flight.lo.size() && b < 64; ++b) {
      const int k0 = std::max(1, int(b) * Flight::kBlock), k1 = std::min(frames, int(b) * Flight::kBlock + Flight::kBlock - 1);
      int f0 = 0, f1 = 0;
      if (robots.MayBeIn(i, delayFrames + k0, delayFrames + k1, flight.lo[b] - glm::vec2(touch + 0.01f),
                         flight.hi[b] + glm::vec2(touch + 0.01f), f0, f1))
        near |= uint64_t(1) << b;
    }
    // Not near the hook's flight, it can still be met by a hook that turned back early after a catch.
    candidates.push_back({int(i), first, last, near, kNever, false, false});
    nearUntil = std::max(nearUntil, last);
    nearAny |= near;
  }
  // The forecast's last frame stands for every later one.
  if (nearUntil >= robots.Frames() - 1) nearUntil = kNever;

  // The hook follows its flight until a catch turns it back early; from then on it is worked out frame by
  // frame, just as the flight was.
  // Nothing near its flight: nothing is caught, nothing turns it back early.
  const float nothing = float(flight.back > 0 ? flight.back : frames) * RobotForecast::kFrame;
  if (nearAny == 0) {
    out.seconds = nothing;
    return out;
  }
  const float touch2 = touch * touch;
  glm::vec2 p = line.start;
  bool early = false;  // turned back before it reached its target
  for (int k = 1; k <= frames; ++k) {
    // Until the first catch the hook follows its flight: the blocks of it no robot comes near are passed
    // over, and past the last of them it comes home with nothing (the frame it would have come home at
    // with nothing is not passed over: it is then home before the next block).
    if (out.caught.empty() && !early && k / Flight::kBlock < 64 && !(nearAny >> (k / Flight::kBlock) & 1)) {
      const uint64_t ahead = nearAny >> (k / Flight::kBlock);
      if (ahead == 0 || (flight.back > 0 && flight.back < (k / Flight::kBlock + std::countr_zero(ahead)) * Flight::kBlock)) {
        out.seconds = nothing;
        return out;
      }
      for (Candidate& c : candidates) c.touching = false;
      k = (k / Flight::kBlock + std::countr_zero(ahead)) * Flight::kBlock - 1;
      continue;
    }
    const float home = early ? glm::distance(p, line.start) : flight.home[size_t(k)];
    if (home >= 0.0f && home <= float(out.caught.size()) + 1e-3f) {
      out.seconds = float(k) * RobotForecast::kFrame;
      return out;
    }
    p = early ? MoveTowards(p, line.start, step) : flight.at[size_t(k)];
    // Turned back now (another colour or a full hook): from the next frame on it heads home.
    const bool pulling = early || flight.home[size_t(k)] >= 0.0f;
    bool turned = false;
    const int now = delayFrames + k;
    if (now > nearUntil) continue;
    for (Candidate& c : candidates) {
      if (c.caught) continue;
      const size_t i = size_t(c.robot);
      const int f = std::min(now, c.frozenAt);
      const int at = std::clamp(f, 0, robots.Frames() - 1);
      const bool onFlight = !early && c.frozenAt == kNever && k / Flight::kBlock < 64;
      if (at < c.first || at > c.last || (onFlight && !(c.nearFlight >> (k / Flight::kBlock) & 1))) {
        c.touching = false;  // not near the hook, so not touching it
        continue;
      }
      const RobotForecast::State state = robots.StateAt(i, at);
      if (state == RobotForecast::Gone) {
        c.touching = false;
        continue;
      }
      const glm::vec2 gap = p - robots.At(i, at);
      const bool inside = glm::dot(gap, gap) < touch2;
      const bool entered = inside && !c.touching;
      c.touching = inside;
      if (!entered) continue;
      const int n = int(out.caught.size());
      if (n >= kMaxCaught) continue;
      if (n > 0) {
        if (emptyTiles == n) continue;  // no tile for another: passed by
        if (robots.Colour(i) != out.colour) {
          turned = true;
          continue;
        }
      }
      c.caught = true;
      out.caught.push_back(int(i));
      if (state == RobotForecast::Dying) ++out.ghosts;
      out.colour = robots.Colour(i);
      for (Candidate& other : candidates) {
        const size_t j = size_t(other.robot);
        if (!other.caught && robots.Road(j) == robots.Road(i) && robots.Distance(j) > robots.Distance(i))
          other.frozenAt = std::min(other.frozenAt, now);
      }
      nearUntil = kNever;  // one standing still near the line stays near it
      if (n + 1 == kMaxCaught) turned = true;
    }
    if (turned && !pulling) early = true;
  }
  out.seconds = float(frames) * RobotForecast::kFrame;
  return out;
}

}  // namespace botyard
