/*
 * Walks one throw forward a frame at a time, each frame moving the hook and then measuring it
 * against the robots' forecast for that same frame. A catch changes the rest of the run: it stops
 * robots farther along the same road and can turn the hook early. The run ends when the hook is
 * back near its start, or when the frame budget for the way out and back is used up.
 */
#include "autoplay/ThrowSim.h"

#include <algorithm>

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
}  // namespace

ThrowOutcome ThrowSim::Run(const ThrowLine& line, const RobotForecast& robots, int delayFrames, int emptyTiles,
                           float touch) {
  const size_t n = robots.Count();
  ThrowOutcome out;
  // The frame each robot stands still from (a catch behind it on its road).
  std::vector<int> frozenAt(n, kNever);
  std::vector<char> touching(n, 0), caught(n, 0);
  const float touch2 = touch * touch;

  const glm::vec2 target = line.start + line.dir * line.reach;
  glm::vec2 p = line.start;
  bool pulling = false;
  const float step = line.speed * RobotForecast::kFrame;
  // The floor of 0.01 keeps a speed of zero from dividing by zero.
  const int frames = int(2.0f * line.reach / std::max(step, 0.01f)) + 8;
  for (int k = 1; k <= frames; ++k) {
    if (!pulling) {
      if (glm::distance(p, target) > kArrived) p = MoveTowards(p, target, step);
      else pulling = true;
    }
    if (pulling) {
      // The hand-over comes one unit sooner for each robot held: with two caught, the run ends
      // within 2 units of the start.
      if (glm::distance(p, line.start) <= float(out.caught.size()) + 1e-3f) {
        out.seconds = float(k) * RobotForecast::kFrame;
        return out;
      }
      p = MoveTowards(p, line.start, step);
    }
    const int now = delayFrames + k;
    for (size_t i = 0; i < n; ++i) {
      if (caught[i]) continue;
      const int f = std::min(now, frozenAt[i]);
      const RobotForecast::State state = robots.StateAt(i, f);
      if (state == RobotForecast::Gone) {
        touching[i] = 0;
        continue;
      }
      const glm::vec2 gap = p - robots.At(i, f);
      const bool inside = glm::dot(gap, gap) < touch2;
      // Only entering the touch circle counts, so a robot passed by is not tried again until it
      // has been out of touch.
      const bool entered = inside && !touching[i];
      touching[i] = inside;
      if (!entered) continue;
      const int c = int(out.caught.size());
      if (c >= kMaxCaught) continue;
      if (c > 0) {
        // Tested before the colour: with one free tile and one robot held, even a robot of another
        // colour does not turn the hook.
        if (emptyTiles == c) continue;  // no tile for another: passed by
        if (robots.Colour(i) != out.colour) {
          pulling = true;
          continue;
        }
      }
      caught[i] = 1;
      out.caught.push_back(int(i));
      if (state == RobotForecast::Dying) ++out.ghosts;
      out.colour = robots.Colour(i);
      for (size_t j = 0; j < n; ++j)
        if (!caught[j] && robots.Road(j) == robots.Road(i) && robots.Distance(j) > robots.Distance(i))
          frozenAt[j] = std::min(frozenAt[j], now);
      if (c + 1 == kMaxCaught) pulling = true;
    }
  }
  out.seconds = float(frames) * RobotForecast::kFrame;
  return out;
}

}  // namespace botyard
