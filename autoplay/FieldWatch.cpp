#include "autoplay/FieldWatch.h"

#include <algorithm>

#include "grid/R_Robot.h"
#include "grid/TowerController.h"
#include "movement/ControllerFollowFinger.h"
#include "platform/core/Engine.h"
#include "platform/path/Path.h"

namespace botyard {

namespace {
// What a search of the scene would find: on an active object (one about to be destroyed included).
bool LiveInScene(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

template <class T>
std::vector<Ref<T>> RefsTo(const std::vector<T*>& objects) {
  return std::vector<Ref<T>>(objects.begin(), objects.end());
}
}  // namespace

FieldWatch::FieldWatch()
    : created_(R_Robot::OnCreated.Subscribe([this](R_Robot* robot) {
        if (found_) robots_.emplace_back(robot);
      })) {}

void FieldWatch::FindAll() {
  // Inactive ones too: a tower that falls is switched off, and one switched on again is back in its place.
  robots_ = RefsTo(Engine::FindObjectsOfType<R_Robot>(true));
  paths_ = RefsTo(Engine::FindObjectsOfType<Path>(true));
  towers_ = RefsTo(Engine::FindObjectsOfType<TowerController>(true));
  rigs_ = RefsTo(Engine::FindObjectsOfType<ControllerFollowFinger>(true));
  found_ = true;
}

bool FieldWatch::Gather() {
  objects_.robots.clear();
  objects_.paths.clear();
  objects_.towers.clear();
  objects_.rig = nullptr;
  // A robot that has gone is dropped from the list for good.
  std::erase_if(robots_, [](const Ref<R_Robot>& r) { return !r; });
  for (const Ref<R_Robot>& r : robots_)
    if (LiveInScene(r.Get())) objects_.robots.push_back(r.Get());
  for (const Ref<Path>& p : paths_) {
    if (!p) return false;
    if (LiveInScene(p.Get())) objects_.paths.push_back(p.Get());
  }
  for (const Ref<TowerController>& t : towers_) {
    if (!t) return false;
    if (LiveInScene(t.Get())) objects_.towers.push_back(t.Get());
  }
  for (const Ref<ControllerFollowFinger>& r : rigs_) {
    if (!r) return false;
    if (!objects_.rig && LiveInScene(r.Get()) && r->enabled()) objects_.rig = r.Get();
  }
  return true;
}

const FieldView& FieldWatch::Look(double time) {
  if (!Engine::Current()) {
    view_ = {};
    view_.time = time;
    found_ = false;
    return view_;
  }
  const SceneStamp now = SceneStamp::Now();
  if (!found_ || !(now == stamp_) || !Gather()) {
    stamp_ = now;
    FindAll();
    Gather();
  }
  FieldView::LookAt(objects_, time, view_);
  return view_;
}

}  // namespace botyard
