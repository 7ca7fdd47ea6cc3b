#include "movement/BadFollower.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(BadFollower) {}

// Placeholder bodies so the tree links; the behaviour follows.
void BadFollower::Update() {}
void BadFollower::OnDestroy() {}
Routine BadFollower::SmoothSpeedChange(float) { co_return; }
void BadFollower::IDiedUrdahHulee() {}
void BadFollower::BackToOrigSpeed() {}

}  // namespace botyard
