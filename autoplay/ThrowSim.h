#pragma once
// A throw tried out in the head before it is made: the hook flies from the launcher along its facing at its
// speed, turns back at its reach, and meets the robots where the forecast puts them. It catches the first
// robot it touches, more of that colour while the factory has a tile for each, and turns back at another
// colour or a third catch, just as the real hook does. Robots walking ahead of a caught one stand still.
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/RobotForecast.h"

namespace botyard {

struct ThrowLine {
  glm::vec2 start{0};   // ground point the hook leaves from (and is pulled back to)
  glm::vec2 dir{0, 1};  // unit
  float reach = 15;
  float speed = 18;
};

struct ThrowOutcome {
  std::vector<int> caught;  // robots of the forecast, in the order caught
  PlaceableObjectType colour = PlaceableObjectType::empty;
  float seconds = 0;        // from the release to the hand-over
  // Robots taken while they burst at a tower: gone before the hand-over, they leave the hook thinking it
  // still carries them.
  int ghosts = 0;
};

class ThrowSim {
 public:
  // Touch distance of hook and robot: the hook's ball (0.6) and a robot's body (0.4).
  static constexpr float kTouch = 1.0f;

  // `delayFrames`: frames from now to the release. `touch`: how close counts as touching; a careful player
  // tries a throw with less and with more than kTouch, to see whether it only works by a hair.
  static ThrowOutcome Run(const ThrowLine& line, const RobotForecast& robots, int delayFrames, int emptyTiles,
                          float touch = kTouch);
};

}  // namespace botyard
