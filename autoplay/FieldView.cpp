/*
 * Takes a snapshot of the play field by copying state out of live scene objects, which it leaves
 * unchanged. LookAt resets the whole view and fills it part by part; a part whose object is
 * missing keeps its defaults. The robots, roads, towers and rig come from the FieldObjects passed
 * in, which Look gathers afresh, while the hook, factory and level are reached through their
 * instances.
 */
#include "autoplay/FieldView.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "grid/Levell.h"
#include "grid/R_Robot.h"
#include "grid/RobotFactory.h"
#include "grid/T_tile.h"
#include "grid/TowerController.h"
#include "movement/BadFollower.h"
#include "movement/ControllerFollowFinger.h"
#include "platform/core/Input.h"
#include "platform/path/Path.h"
#include "platform/physics/Collider.h"

namespace botyard {

namespace {

// Generation in the high half, slot in the low: slot 5 in generation 2 gives 8589934597, so a
// later object in the same slot gets another id.
uint64_t IdOf(const SceneObject& o) { return (uint64_t(o.Generation()) << 32) | o.Slot(); }

void LookAtRobots(const FieldObjects& objects, FieldView& view) {
  for (R_Robot* robot : objects.robots) {
    SceneObject* o = robot->gameObject();
    if (o->IsDestroyed()) continue;
    // A caught robot has lost its collider and its road; one at the tower has stopped walking.
    const Collider* collider = o->GetComponent<Collider>();
    const BadFollower* follower = o->GetComponent<BadFollower>();
    if (!collider || !collider->enabled() || !follower || !follower->track) continue;
    // The last value is `dying`: a follower that is switched off but still has its road marks a
    // robot that has reached a tower.
    view.robots.push_back(
        {IdOf(*o), o->transform.Position(), robot->placeableObjectType, follower->track, !follower->enabled()});
  }
  // Runs after the robots are listed, since a road that is not drawn counts only if one of them
  // walks it. One with drawWidth 0 and no robot is left out.
  for (Path* road : objects.paths)
    if (road->drawWidth > 0.0f || std::any_of(view.robots.begin(), view.robots.end(),
                                              [&](const SeenRobot& r) { return r.road.Get() == road; }))
      view.roads.push_back(road);
}

void LookAtFactory(FieldView& view) {
  const RobotFactory* factory = RobotFactory::instance.Get();
  if (!factory) return;
  // Missing tiles are skipped, so the row can be shorter than gridSizeX and an index in it need
  // not be the tile's x.
  for (int x = 0; x < factory->gridSizeX; ++x)
    if (const T_tile* tile = factory->Tile(x, 0)) view.row.push_back(tile->placeableObjectType);
  view.emptyTiles = factory->ReturnEmptyTilesCount();
  view.tiles = int(factory->tiles.size());
}

void LookAtRig(const FieldObjects& objects, FieldView& view) {
  if (const H_hook* hook = H_hook::instance.Get(); hook && hook->gameObject()->activeInHierarchy()) {
    view.hook.present = true;
    view.hook.position = hook->transform().Position();
    view.hook.out = hook->isthrow || hook->pulling;
    view.hook.carrying = int(hook->hookableObjects.size());
    view.hook.speed = hook->moveSpeed;
    const SceneObject* target = hook->target.Get();
    const SceneObject* rest = hook->gol.Get();
    // Reach stays 0 unless both the target and the rest point exist.
    if (target && rest) view.hook.reach = glm::distance(target->transform.Position(), rest->transform.Position());
  }
  const ControllerFollowFinger* rig = objects.rig;
  if (!rig) return;
  const SceneObject* indicator = rig->indicatorChild.Get();
  if (!indicator) return;
  SeenLauncher& l = view.launcher;
  l.present = true;
  l.position = rig->transform().Position();
  l.forward = rig->transform().Forward();
  l.x = rig->transform().localPosition.x;
  l.indicatorX = indicator->transform.localPosition.x;
  const SceneObject* space = rig->gameObject()->Parent();
  // Without a parent, local and world x coincide, so the origin is 0.
  l.holderX = space ? space->transform.Position().x : 0.0f;
  l.range = rig->moveRange.x;
  // The screen width stands in when deltaSpeed.x is not positive. With a width of 1000 and a
  // moveStepUnit.x of 10, a pixel is worth 0.01 units and a 100 pixel drag 1 unit. A width of 0
  // gives 0 instead of a division by zero.
  const float width = rig->deltaSpeed.x > 0.0f ? rig->deltaSpeed.x : float(Screen::width);
  l.unitsPerPixel = width > 0.0f ? rig->moveStepUnit.x / width : 0.0f;
}

}  // namespace

void FieldObjects::Find() {
  robots = Engine::FindObjectsOfType<R_Robot>();
  paths = Engine::FindObjectsOfType<Path>();
  towers = Engine::FindObjectsOfType<TowerController>();
  rig = Engine::FindObjectOfType<ControllerFollowFinger>();
}

FieldView FieldView::Look(double time) {
  FieldView view;
  view.time = time;
  if (!Engine::Current()) return view;
  FieldObjects objects;
  objects.Find();
  LookAt(objects, time, view);
  return view;
}

void FieldView::LookAt(const FieldObjects& objects, double time, FieldView& view) {
  view.time = time;
  view.robots.clear();
  view.roads.clear();
  view.towers.clear();
  view.row.clear();
  view.towerHealth = 0;
  view.emptyTiles = view.tiles = 0;
  // Needed because LookAtRig can return early, which in a reused view would leave the previous
  // look's hook or launcher standing.
  view.hook = {};
  view.launcher = {};
  const GameManager* gm = GameManager::Instance();
  view.playing = gm && gm->gameState == GameState::Play;
  LookAtRobots(objects, view);
  for (TowerController* tower : objects.towers) view.towers.push_back(tower->transform().Position());
  if (const Levell* level = Levell::instance.Get()) view.towerHealth = level->levelHealth;
  LookAtFactory(view);
  LookAtRig(objects, view);
}

}  // namespace botyard
