#pragma once
// The autoplayer's memory of the robots it has watched: where along its road each one is, how fast it walks
// (from how far it went between looks, easing down as the first of a wave do) and when it would reach a
// tower. The roads are kept as polylines, so that a prediction is a cheap lookup.
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/FieldView.h"

namespace botyard {

struct RoadShape {
  Ref<Path> path;
  float length = 0;
  std::vector<glm::vec2> xz;  // ground points every kStep along the road
  float towerAt = -1;         // distance at which a walker touches a tower; -1: none, it walks on round
};

struct TrackedRobot {
  uint64_t id = 0;
  PlaceableObjectType colour = PlaceableObjectType::yellow_Robot;
  int road = 0;
  float s = 0;       // distance along the road
  float speed = 1;   // units per second
  float accel = 0;   // negative while it eases down to a walk
  glm::vec3 position{0};
  double seenAt = 0;
  double dyingSince = -1;  // when it was first seen bursting at a tower; -1 while it walks
  struct Sample {
    double t;
    float s;
  };
  std::vector<Sample> history;  // the last few looks, oldest first, s unwrapped
};

class RobotTracker {
 public:
  static constexpr float kStep = 0.1f;
  static constexpr float kWalk = 1.0f;  // the pace every robot settles to
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // A robot that has reached a tower stays within the hook's reach until it bursts, half a second later
  // (with a margin for the end of that frame).
  static constexpr float kDying = 0.6f;

  void Observe(const FieldView& view);
  void Clear();

  const std::vector<TrackedRobot>& Robots() const { return robots_; }
  // Bit c set: a robot of colour c has walked this level.
  unsigned ColoursSeen() const { return coloursSeen_; }
  const RoadShape& Road(int i) const { return roads_[size_t(i)]; }
  // Distance along the road `t` seconds from now at the pace seen (easing down to a walk).
  float DistanceAfter(const TrackedRobot& r, float t) const;
  // Ground point at distance s, wrapping past the end as the robots do when no tower stops them.
  glm::vec2 PointAt(int road, float s) const;
  // False once a robot at distance s has reached a tower.
  bool Walking(int road, float s) const;
  // Seconds until the robot touches a tower at its pace; infinity on a road without one.
  float TimeToTower(const TrackedRobot& r) const;

 private:
  int RoadIndex(const FieldView& view, const Ref<Path>& path);
  struct Projection {
    float s;
    float distance;
  };
  // The nearest point of the road between two distances along it.
  Projection Project(const RoadShape& road, glm::vec2 p, float from, float to) const;
  void Estimate(TrackedRobot& r) const;

  std::vector<RoadShape> roads_;
  std::vector<TrackedRobot> robots_;
  unsigned coloursSeen_ = 0;
};

}  // namespace botyard
