#include "grid/TowerController.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(TowerController) {}

// Placeholder bodies so the tree links; the behaviour follows.
void TowerController::Start() {}
void TowerController::GetDamage(float) {}
void TowerController::UpdateHealthBar() {}
void TowerController::Die(bool) {}
void TowerController::Lose() {}
void TowerController::ApplyDamageMaterial(SceneObject*, glm::vec4) {}
void TowerController::ResetMaterialColor() {}

}  // namespace botyard
