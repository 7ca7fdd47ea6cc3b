#pragma once
// The root of a level's play field: the robot count, the live robots, the towers' summed health, the win.
#include <cstdint>
#include <string>
#include <vector>

#include "movement/WaveHost.h"
#include "platform/core/Component.h"

namespace botyard {

class Levell : public Component, public WaveHost {
 public:
  static inline Ref<Levell> instance;  // the last level created

  int32_t tatahadBelen = 0;  // robots still to be dealt with; never below 0
  float levelHealth = 0;     // summed health of the level's towers
  bool once = false;
  Ref<SceneObject> confettvfx;
  std::vector<Ref<SceneObject>> spawnedRobots;  // released and not yet counted off

  // Why a freshly cloned level could never be finished ("no tower (TowerController)" ...), or "" when it
  // can be played: LevelManager's level check, which the app installs at start-up.
  static std::string CheckPlayable(SceneObject& level);

  void OnCreate() override;
  // Counts a robot off; schedules the win when nothing is left.
  void RemoveRobot(Ref<SceneObject> game);
  void Win();

  // What the spawners below the level ask of it.
  void CountRobots(int32_t robots) override { tatahadBelen += robots; }
  void ListRobot(Ref<SceneObject> robot) override { spawnedRobots.push_back(robot); }
  // The factory's object, the parent of every released robot.
  SceneObject* RobotParent() const override;
};

}  // namespace botyard
