/*
 * Plays the tracked robots forward in steps of a sixtieth of a second and keeps the results in
 * flat tables with frames_ entries per robot, in the order of tracker.Robots() at the time of
 * building. The constructor asks the tracker for distance, arrival and ground point, then boxes
 * the points in blocks. MayBeIn reads only those boxes. Nothing is updated later, so a new look
 * needs a new forecast.
 */
#include "autoplay/RobotForecast.h"

#include <algorithm>
#include <cmath>

namespace botyard {

namespace {
constexpr float kArrivalMargin = 0.25f;  // units of road before a tower
}  // namespace

RobotForecast::RobotForecast(const RobotTracker& tracker, float seconds, bool lead) {
  frames_ = std::max(1, int(std::ceil(seconds / kFrame)) + 1);
  const auto& robots = tracker.Robots();
  const int dyingFrames = int(std::lround(RobotTracker::kDying / kFrame));
  points_.resize(robots.size() * size_t(frames_));
  states_.resize(robots.size() * size_t(frames_));
  for (size_t i = 0; i < robots.size(); ++i) {
    const TrackedRobot& r = robots[i];
    colours_.push_back(r.colour);
    roads_.push_back(r.road);
    distances_.push_back(r.s);
    glm::vec2* points = &points_[i * size_t(frames_)];
    char* states = &states_[i * size_t(frames_)];
    if (r.dyingSince >= 0.0) {
      // A robot first seen bursting 0.2 s before its last look has used 12 of its 36 frames, so it
      // is Dying in frames 0 to 23 and Gone from 24 on.
      const int left = dyingFrames - int(std::lround((r.seenAt - r.dyingSince) / kFrame));
      for (int f = 0; f < frames_; ++f) {
        points[f] = {r.position.x, r.position.z};
        states[f] = f < left ? Dying : Gone;
      }
      continue;
    }
    int near = -1, arrived = -1;
    for (int f = 0; f < frames_; ++f) {
      const float s = lead ? tracker.DistanceAfter(r, float(f) * kFrame) : r.s;
      // Whether it gets there just before or just after the hook is too close to call: count it as there.
      if (near < 0 && !tracker.Walking(r.road, s + kArrivalMargin)) near = f;
      if (arrived < 0 && !tracker.Walking(r.road, s)) arrived = f;
      // It stops where it met the tower, and bursts there.
      points[f] = arrived > 0 ? points[arrived - 1] : tracker.PointAt(r.road, s);
      // Dying begins at near, up to 0.25 units ahead of the tower, but the 36 frames until Gone
      // are counted from arrived.
      if (near < 0) states[f] = Walking;
      else states[f] = arrived < 0 || f - arrived < dyingFrames ? Dying : Gone;
    }
  }
  blocks_ = (frames_ + kBlock - 1) / kBlock;
  blockLo_.resize(robots.size() * size_t(blocks_));
  blockHi_.resize(robots.size() * size_t(blocks_));
  for (size_t i = 0; i < robots.size(); ++i)
    for (int b = 0; b < blocks_; ++b) {
      const glm::vec2* points = &points_[i * size_t(frames_)];
      glm::vec2 lo = points[b * kBlock], hi = lo;
      for (int f = b * kBlock + 1; f < std::min(frames_, (b + 1) * kBlock); ++f) {
        lo = glm::min(lo, points[f]);
        hi = glm::max(hi, points[f]);
      }
      blockLo_[i * size_t(blocks_) + size_t(b)] = lo;
      blockHi_[i * size_t(blocks_) + size_t(b)] = hi;
    }
}

// The range can include frames spent outside the box: with 10 to 40 asked and only blocks 0 and 2
// touching it, first is 10 and last is 40, block 1 included. last is written only when the answer
// is true.
bool RobotForecast::MayBeIn(size_t i, int from, int to, glm::vec2 lo, glm::vec2 hi, int& first, int& last) const {
  const int a = Clamp(from), z = Clamp(to);
  first = -1;
  for (int b = a / kBlock; b <= z / kBlock; ++b) {
    const glm::vec2 blo = blockLo_[i * size_t(blocks_) + size_t(b)], bhi = blockHi_[i * size_t(blocks_) + size_t(b)];
    if (blo.x <= hi.x && bhi.x >= lo.x && blo.y <= hi.y && bhi.y >= lo.y) {
      if (first < 0) first = std::max(a, b * kBlock);
      last = std::min(z, b * kBlock + kBlock - 1);
    }
  }
  return first >= 0;
}

}  // namespace botyard
