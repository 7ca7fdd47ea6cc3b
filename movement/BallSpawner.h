#pragma once
// Releases one wave of robots onto one path once play begins: three fast ones that ease down, then the rest
// at a fixed interval, each one told which robots walk ahead of it.
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/path/Path.h"

namespace botyard {

class BallSpawner : public Component {
 public:
  static constexpr const char* kPlayLog = "play ";
  static constexpr float kStartDelay = 1.0f;      // from play to the release routine
  static constexpr float kFirstDelay = 0.5f;      // from the routine to the first robot
  static constexpr float kFastInterval = 0.5f;    // between the first three
  static constexpr float kAfterFastPause = 1.0f;  // after the third
  static constexpr int kFastCount = 3;

  std::vector<Template> robotTemplates;
  Ref<Path> track;
  float distanceBetweenBalls = 1.0f;
  float huleegeedTuruh = 3.0f;  // seconds between spawns after the first three
  bool oh = false;              // the wave has been started
  Ref<SceneObject> turuhAnhPos;
  int32_t turuhRobotToo = 10;   // robots in the wave
  int32_t ehleedTuruh = 5;
  int32_t robotsSpawned = 0;

  void Start() override {}
  void Update() override;

  void DelayBeforeBorn();
  Routine SpawnBalls(Ref<Path> path);

 private:
  // Clones a random template at the spawn point, where the level keeps its robots (under the factory).
  SceneObject* Release(const glm::quat& rotation);
};

}  // namespace botyard
