/*
 * Follows robots from look to look by projecting their seen positions onto sampled roads. Observe
 * matches them by id, brings the distance s up to date and adds it to a short history; Estimate
 * turns that history into speed and accel, which DistanceAfter extrapolates. The robot list is
 * rebuilt at each look, so a robot missing from the view is dropped along with its history.
 * TrackedRobot::road is an index into roads_ and holds until Clear.
 */
#include "autoplay/RobotTracker.h"

#include <algorithm>
#include <cmath>

#include "platform/path/Path.h"

namespace botyard {

namespace {
constexpr double kHistorySeconds = 0.3;
// A robot touches a tower's box (two units wide) with its own body (0.4 round): its centre within this.
constexpr float kTowerReach = 1.4f;
constexpr float kMaxSpeed = 15.0f;

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

}  // namespace

// Both lists go together, since the robots hold indices into roads_.
void RobotTracker::Clear() {
  roads_.clear();
  robots_.clear();
  coloursSeen_ = 0;
}

int RobotTracker::RoadIndex(const FieldView& view, const Ref<Path>& path) {
  for (size_t i = 0; i < roads_.size(); ++i)
    if (roads_[i].path == path) return int(i);
  const Path* p = path.Get();
  RoadShape road;
  road.path = path;
  road.length = p ? p->Length() : 0.0f;
  // At least two points, so that PointAt has a segment to interpolate. A length of 1.05 gives 12
  // points with the last clamped to 1.05, which makes the final segment shorter than kStep.
  const int n = std::max(2, int(std::ceil(road.length / kStep)) + 1);
  for (int i = 0; i < n; ++i) {
    const float s = std::min(road.length, float(i) * kStep);
    road.xz.push_back(p ? Ground(p->PointAtDistance(s, EndMode::Stop)) : glm::vec2(0.0f));
  }
  // The outer loop stops at the first sample within reach of a tower, so the earliest contact
  // along the road counts, whichever tower it is, and towerAt is a multiple of kStep.
  for (int i = 0; i < n && road.towerAt < 0.0f; ++i)
    for (const glm::vec3& tower : view.towers)
      if (std::abs(road.xz[size_t(i)].x - tower.x) < kTowerReach && std::abs(road.xz[size_t(i)].y - tower.z) < kTowerReach)
        road.towerAt = float(i) * kStep;
  roads_.push_back(std::move(road));
  return int(roads_.size()) - 1;
}

// Tests the segments between the two distances; a window that lies wholly off the road falls back
// to the whole road.
RobotTracker::Projection RobotTracker::Project(const RoadShape& road, glm::vec2 p, float from, float to) const {
  const int n = int(road.xz.size());
  int lo = std::max(0, int(std::floor(from / kStep)));
  int hi = std::min(n - 1, int(std::ceil(to / kStep)));
  if (lo > hi) lo = 0, hi = n - 1;
  float best = kInfinity, bestS = from;
  for (int i = lo; i < hi; ++i) {
    const glm::vec2 a = road.xz[size_t(i)], b = road.xz[size_t(i + 1)];
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float u = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::distance(p, a + ab * u);
    // The small margin keeps the point earlier along the road when two are equally near, as where
    // a road crosses itself.
    if (d < best - 1e-4f) {
      best = d;
      bestS = (float(i) + u) * kStep;
    }
  }
  return {std::min(bestS, road.length), best};
}

// Speed is the distance covered over the span of the history. With fewer than two samples, or less
// than 0.05 s between first and last, the former speed and accel stay.
void RobotTracker::Estimate(TrackedRobot& r) const {
  const auto& h = r.history;
  if (h.size() < 2) return;
  const double span = h.back().t - h.front().t;
  if (span < 0.05) return;
  r.speed = std::clamp(float((h.back().s - h.front().s) / span), 0.0f, kMaxSpeed);
  // The pace of the older and the newer half tell whether the robot is still easing down.
  const size_t mid = h.size() / 2;
  const double t1 = h[mid].t - h.front().t, t2 = h.back().t - h[mid].t;
  if (mid == 0 || t1 < 0.02 || t2 < 0.02) return;
  const float v1 = float((h[mid].s - h.front().s) / t1), v2 = float((h.back().s - h[mid].s) / t2);
  // The mean speeds of the halves lie half the span apart in time: 3 and then 2 units per second
  // over 0.3 s give -1 / 0.15, about -6.7.
  const float a = float((v2 - v1) / (0.5 * span));
  r.accel = a < 0.0f && r.speed > kWalk * 1.1f ? a : 0.0f;
}

void RobotTracker::Observe(const FieldView& view) {
  // A new scene has new roads: forget the old ones.
  if (std::any_of(roads_.begin(), roads_.end(), [](const RoadShape& r) { return !r.path; })) Clear();
  std::vector<TrackedRobot> next;
  next.reserve(view.robots.size());
  for (const SeenRobot& seen : view.robots) {
    if (!seen.road) continue;
    const int road = RoadIndex(view, seen.road);
    const RoadShape& shape = roads_[size_t(road)];
    auto old = std::find_if(robots_.begin(), robots_.end(), [&](const TrackedRobot& r) { return r.id == seen.id; });
    TrackedRobot r;
    if (old != robots_.end() && old->road == road) {
      r = std::move(*old);  // its history goes with it; the old list is dropped below
      const float dt = float(view.time - r.seenAt);
      // s keeps counting over the laps, so it is reduced to one lap for the search and the laps
      // are added back: on a road of length 20, s = 43 is looked for around 3, and a hit at 3.2
      // becomes 43.2.
      const float at = std::fmod(r.s, std::max(shape.length, 1e-3f));
      const float ahead = at + 0.5f + kMaxSpeed * dt;
      Projection p = Project(shape, Ground(seen.position), at - 0.5f, ahead);
      float s = p.s + (r.s - at);
      // Past the end of a road with no tower the robot starts it again.
      if (ahead > shape.length && shape.towerAt < 0.0f) {
        // The part of the window that runs over the end is searched from the start of the road,
        // and a nearer hit there counts as one lap more.
        const Projection round = Project(shape, Ground(seen.position), 0.0f, ahead - shape.length);
        if (round.distance < p.distance) s = round.s + (r.s - at) + shape.length;
      }
      r.s = s;
    } else {
      r.id = seen.id;
      r.road = road;
      r.s = Project(shape, Ground(seen.position), 0.0f, shape.length).s;
      r.speed = kWalk;
    }
    r.colour = seen.colour;
    if (seen.colour != PlaceableObjectType::empty) coloursSeen_ |= 1u << unsigned(seen.colour);
    if (seen.dying) {
      // It stands at the tower until it bursts.
      if (r.dyingSince < 0) r.dyingSince = view.time;
      r.speed = 0;
      r.accel = 0;
      r.position = seen.position;
      r.seenAt = view.time;
      next.push_back(std::move(r));
      continue;
    }
    r.position = seen.position;
    r.seenAt = view.time;
    r.history.push_back({view.time, r.s});
    while (r.history.size() > 2 && r.history.front().t < view.time - kHistorySeconds) r.history.erase(r.history.begin());
    Estimate(r);
    next.push_back(std::move(r));
  }
  robots_ = std::move(next);
}

// With speed 3 and accel -4, easing down to 1 takes 0.5 s and covers 1 unit; for t = 1 the other
// 0.5 s at a walk adds 0.5, so s grows by 1.5.
float RobotTracker::DistanceAfter(const TrackedRobot& r, float t) const {
  if (r.accel >= 0.0f || r.speed <= kWalk) return r.s + r.speed * t;
  const float easing = std::min(t, (r.speed - kWalk) / -r.accel);
  return r.s + r.speed * easing + 0.5f * r.accel * easing * easing + kWalk * (t - easing);
}

glm::vec2 RobotTracker::PointAt(int road, float s) const {
  const RoadShape& shape = roads_[size_t(road)];
  if (shape.length <= 0.0f) return shape.xz.front();
  s = std::fmod(s, shape.length);
  if (s < 0.0f) s += shape.length;
  const float f = s / kStep;
  // The cap keeps i + 1 inside the samples when f lands on the last one.
  const size_t i = std::min(size_t(f), shape.xz.size() - 2);
  const float u = std::clamp(f - float(i), 0.0f, 1.0f);
  return shape.xz[i] + (shape.xz[i + 1] - shape.xz[i]) * u;
}

bool RobotTracker::Walking(int road, float s) const {
  const RoadShape& shape = roads_[size_t(road)];
  return shape.towerAt < 0.0f || s < shape.towerAt;
}

// Takes the present speed as constant and leaves accel out. The floor of 0.25 keeps a speed of 0
// from dividing by zero.
float RobotTracker::TimeToTower(const TrackedRobot& r) const {
  const RoadShape& shape = roads_[size_t(r.road)];
  if (shape.towerAt < 0.0f) return kInfinity;
  return std::max(0.0f, shape.towerAt - r.s) / std::max(r.speed, 0.25f);
}

}  // namespace botyard
