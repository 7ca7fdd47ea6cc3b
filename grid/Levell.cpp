#include "grid/Levell.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(Levell) {}

// Placeholder bodies so the tree links; the behaviour follows.
void Levell::OnCreate() {}
void Levell::RemoveRobot(Ref<SceneObject>) {}
void Levell::Win() {}

}  // namespace botyard
