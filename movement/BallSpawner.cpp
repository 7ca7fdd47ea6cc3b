/*
 * Starts a wave once and feeds it out over time. Update polls until the game is in play and a
 * WaveHost is found above this object, then sets oh so the start cannot repeat and leaves the rest
 * to DelayBeforeBorn, which starts the SpawnBalls routine. That routine clones robots through
 * Release and gives each follower its path and the robots released before it.
 */
#include "movement/BallSpawner.h"

#include "flow/GameManager.h"
#include "movement/BadFollower.h"
#include "movement/WaveHost.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(BallSpawner) {
  t.Field("robotTemplates", &BallSpawner::robotTemplates);
  t.Field("track", &BallSpawner::track);
  t.Field("distanceBetweenBalls", &BallSpawner::distanceBetweenBalls);
  t.Field("huleegeedTuruh", &BallSpawner::huleegeedTuruh);
  t.State("oh", &BallSpawner::oh);
  t.Field("turuhAnhPos", &BallSpawner::turuhAnhPos);
  t.Field("turuhRobotToo", &BallSpawner::turuhRobotToo);
  t.Field("ehleedTuruh", &BallSpawner::ehleedTuruh);
  t.State("robotsSpawned", &BallSpawner::robotsSpawned);
}

void BallSpawner::Update() {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play || oh) return;
  WaveHost* level = gameObject()->GetComponentInParent<WaveHost>();
  // oh is still false here, so without a WaveHost the start is tried again next frame.
  if (!level) return;
  Log::Info(kPlayLog);
  level->CountRobots(turuhRobotToo);
  oh = true;
  Invoke(&BallSpawner::DelayBeforeBorn, kStartDelay);
  // Listeners get the whole wait, 1.0 + 0.5 = 1.5 seconds, because SpawnBalls waits kFirstDelay
  // itself.
  GameManager::FirstReleaseIn.Raise(kStartDelay + kFirstDelay);
}

void BallSpawner::DelayBeforeBorn() { StartRoutine(SpawnBalls(track)); }

SceneObject* BallSpawner::Release(const glm::quat& rotation) {
  if (robotTemplates.empty()) return nullptr;
  const Template& pick = robotTemplates[size_t(Random::Range(0, int(robotTemplates.size())))];
  SceneObject* at = turuhAnhPos.Get();
  const glm::vec3 position = at ? at->transform.Position() : transform().Position();
  WaveHost* level = gameObject()->GetComponentInParent<WaveHost>();
  SceneObject* robot = Engine::Clone(pick, position, rotation, level ? level->RobotParent() : nullptr);
  if (!robot) return nullptr;
  robot->SetActive(true);
  return robot;
}

Routine BallSpawner::SpawnBalls(Ref<Path> path) {
  const Path* p = path.Get();
  const glm::quat rotation = p ? p->RotationAtDistance(0.0f, EndMode::Loop) : glm::quat(1, 0, 0, 0);
  // Every robot learns which robots were released before it: those are the ones walking ahead of it.
  RobotsAhead::Wave released;
  int i = 0;
  co_await Wait(kFirstDelay);

  while (i < kFastCount) {
    if (SceneObject* robot = Release(rotation)) {
      BadFollower* follower = robot->GetComponent<BadFollower>();
      if (follower) follower->ehnii5speed = true;
      if (WaveHost* level = gameObject()->GetComponentInParent<WaveHost>()) level->ListRobot(robot);
      if (follower) {
        // 12, 8, 4 units per second, easing down to 1: the first three spread out along the path.
        follower->speed = 12.0f - 4.0f * float(i);
        // The follower's SmoothSpeedChange sets state 1 once the easing is over.
        if (auto* anim = robot->GetComponent<AnimationController>()) anim->SetInteger("state", 0);
        follower->track = path;
        // Taken before released.Release adds this robot, so the list holds only earlier ones.
        follower->urdTaliih = released.Ahead();
      }
      released.Release(robot);
    }
    // A slot is used up even when Release returned null. Counting before the wait gives pauses of
    // 0.5, 0.5 and 1.0 seconds, so the fourth robot comes 2 seconds after the first.
    ++i;
    co_await Wait(i < kFastCount ? kFastInterval : kAfterFastPause);
  }

  // i carries on from 3, so turuhRobotToo includes the fast robots: with 10, seven more follow.
  while (i < turuhRobotToo) {
    if (SceneObject* robot = Release(rotation)) {
      if (WaveHost* level = gameObject()->GetComponentInParent<WaveHost>()) level->ListRobot(robot);
      if (BadFollower* follower = robot->GetComponent<BadFollower>()) {
        follower->track = path;
        follower->urdTaliih = released.Ahead();
      }
      released.Release(robot);
    }
    co_await Wait(huleegeedTuruh);
    ++i;
  }
}

}  // namespace botyard
