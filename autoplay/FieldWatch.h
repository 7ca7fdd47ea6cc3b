#pragma once
// The play field watched over time rather than searched for every frame: the robots are listed as they come
// into the scene (R_Robot::OnCreated) and dropped when they are gone; the roads, the towers and the launcher
// are found once per level and scene (they do not come and go in between: a fallen tower is only switched
// off). Each look then reads just those objects, so that it costs what is on the field, not the whole scene,
// and sees exactly what FieldView::Look would.
#include <vector>

#include "autoplay/FieldView.h"
#include "autoplay/SceneStamp.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace botyard {

class FieldWatch {
 public:
  FieldWatch();
  FieldWatch(const FieldWatch&) = delete;
  FieldWatch& operator=(const FieldWatch&) = delete;

  // The field now. The view stays valid until the next look.
  const FieldView& Look(double time);

 private:
  void FindAll();
  // Fills objects_ with the kept objects that are on the field now; false when one has gone from under it.
  bool Gather();

  Subscription created_;
  SceneStamp stamp_;  // what the lists were found for
  bool found_ = false;
  std::vector<Ref<R_Robot>> robots_;  // in the order they came, which is the scene's
  std::vector<Ref<Path>> paths_;
  std::vector<Ref<TowerController>> towers_;
  std::vector<Ref<ControllerFollowFinger>> rigs_;
  FieldObjects objects_;
  FieldView view_;
};

}  // namespace botyard
