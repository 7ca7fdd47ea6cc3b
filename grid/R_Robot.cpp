#include "grid/R_Robot.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(R_Robot) {}

// Placeholder bodies so the tree links; the behaviour follows.
void R_Robot::Start() {}
void R_Robot::Update() {}
void R_Robot::OnTriggerEnter(Collider*) {}
void R_Robot::Ustga() {}

}  // namespace botyard
