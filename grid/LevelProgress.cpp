#include "grid/LevelProgress.h"

#include <algorithm>
#include <cmath>

#include "flow/GameManager.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(LevelProgress) {
  t.Field("goal", &LevelProgress::goal);
  t.State("total", &LevelProgress::total);
  t.State("progress", &LevelProgress::progress);
  t.State("startPosition", &LevelProgress::startPosition);
}

void LevelProgress::Start() { startPosition = transform().localPosition; }

float LevelProgress::Measure(const Levell& level) {
  const int32_t count = std::max(level.tatahadBelen, 0);
  // Spawners add their waves to the count when play begins; a wave added later adds to what is to be done
  // rather than wiping out what has been done.
  if (count > lastCount_) total += count - lastCount_;
  lastCount_ = count;
  if (total <= 0) return 0.0f;
  // A caught robot that is matched while others walk counts off twice, so the count alone would fill the bar
  // with robots still on the road. The level is won only when the count is 0 and no robot is listed: the
  // robots still walking hold the bar back as well.
  const int32_t walking = int32_t(std::min<size_t>(level.spawnedRobots.size(), size_t(INT32_MAX)));
  const int32_t left = std::clamp(std::max(count, walking), 0, total);
  // Once won the marker stays at the goal: robots released in the two seconds before the level completes
  // are listed for a moment, and would pull it back.
  if (left == 0) won_ = true;
  if (won_) return 1.0f;
  return float(total - left) / float(total);
}

void LevelProgress::Update() {
  // Outside play the marker keeps its place: on a loss every robot counts itself off, which would otherwise
  // send it to the goal.
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->gameState != GameState::Play) return;
  Levell* level = Levell::instance.Get();
  if (!level) return;
  if (level_.Get() != level) {
    level_ = level;
    total = 0;
    lastCount_ = 0;
    won_ = false;
  }
  progress = Measure(*level);

  const SceneObject* end = goal.Get();
  if (!end || end->IsDestroyed()) return;
  // The goal is read in the marker's own parent space each frame, so a marker and goal that move together
  // (the HUD laid out again for a new screen size) keep their line.
  const Transform* parent = transform().Parent();
  const glm::vec3 target = parent ? parent->InverseTransformPoint(end->transform.Position()) : end->transform.Position();
  const glm::vec3 at = startPosition + (target - startPosition) * progress;
  if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) transform().localPosition = at;
}

}  // namespace botyard
