/*
 * While the player aims during play, puts a mark at the feet of each robot the throw is expected
 * to catch. Every LateUpdate recomputes that list from the hook, its target and the level's
 * robots, then pairs robots with marks by index, nearest first. Leftover marks are switched off,
 * and so are all of them once the pointer is released or the hook is thrown or pulling.
 */
#include "grid/AimMarker.h"

#include <algorithm>
#include <cmath>

#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "grid/Levell.h"
#include "grid/R_Robot.h"
#include "grid/RobotFactory.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(AimMarker) {
  t.Field("marks", &AimMarker::marks);
  t.Field("width", &AimMarker::width);
}

std::vector<SceneObject*> AimMarker::WouldCatch() const {
  std::vector<SceneObject*> out;
  const H_hook* hook = gameObject()->GetComponentInChildren<H_hook>();
  const SceneObject* to = hook ? hook->target.Get() : nullptr;
  const Levell* level = Levell::instance.Get();
  if (!to || !level) return out;
  const glm::vec3 from = hook->transform().Position();
  glm::vec2 dir(to->transform.Position().x - from.x, to->transform.Position().z - from.z);
  const float length = glm::length(dir);
  // Negated so that a NaN length also leaves here, before the division.
  if (!(length > 1e-4f)) return out;
  dir /= length;

  struct Hit {
    float along;
    SceneObject* robot;
    PlaceableObjectType colour;
  };
  std::vector<Hit> hits;
  for (const Ref<SceneObject>& ref : level->spawnedRobots) {
    SceneObject* robot = ref.Get();
    const R_Robot* r = robot ? robot->GetComponent<R_Robot>() : nullptr;
    if (!r || !robot->activeInHierarchy()) continue;
    const glm::vec3 p = robot->transform.Position();
    const glm::vec2 d(p.x - from.x, p.z - from.z);
    // Since dir has length 1, the dot product is the distance along the throw and the cross
    // product the distance off it: with dir (0, 1), a robot at offset (0.3, 2) has along 2 and
    // aside 0.3.
    const float along = glm::dot(d, dir);
    const float aside = std::abs(d.x * dir.y - d.y * dir.x);
    if (along >= 0.0f && along <= length && aside <= width) hits.push_back({along, robot, r->placeableObjectType});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.along < b.along; });

  const RobotFactory* factory = RobotFactory::instance.Get();
  // Without a factory this equals the catch limit, so the free-tile test below never skips a
  // robot.
  const int free = factory ? factory->ReturnEmptyTilesCount() : H_hook::kMaxCaught;
  for (const Hit& h : hits) {
    if (int(out.size()) >= H_hook::kMaxCaught) break;
    if (!out.empty()) {
      // Another colour turns the hook back; a full factory lets robots pass.
      if (h.colour != hits.front().colour) break;
      // With two free tiles, the third and later robots of the colour are skipped.
      if (free == int(out.size())) continue;
    }
    out.push_back(h.robot);
  }
  return out;
}

void AimMarker::Hide() {
  for (auto& m : marks)
    if (SceneObject* o = m.Get(); o && o->activeSelf()) o->SetActive(false);
}

void AimMarker::LateUpdate() {
  GameManager* gm = GameManager::Instance();
  const H_hook* hook = gameObject()->GetComponentInChildren<H_hook>();
  const bool aiming = gm && gm->CheckState(GameState::Play) && Input::PointerHeld() && hook && !hook->isthrow &&
                      !hook->pulling;
  if (!aiming) {
    Hide();
    return;
  }
  const std::vector<SceneObject*> caught = WouldCatch();
  for (size_t i = 0; i < marks.size(); ++i) {
    SceneObject* mark = marks[i].Get();
    // An empty slot still uses up its index, so that robot goes unmarked.
    if (!mark) continue;
    if (i >= caught.size()) {
      if (mark->activeSelf()) mark->SetActive(false);
      continue;
    }
    const glm::vec3 at = caught[i]->transform.Position();
    mark->transform.SetPosition({at.x, at.y + 0.03f, at.z});  // at the robot's feet
    if (!mark->activeSelf()) mark->SetActive(true);
  }
}

}  // namespace botyard
