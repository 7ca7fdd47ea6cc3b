#pragma once
// The tower the robots attack: health with a bar and a number, breaking, and the loss of the level.
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

class TowerController : public Component {
 public:
  Ref<SceneObject> healthbar;  // shown from the first hit on
  Template destroyvfx;
  float health = 0;
  float totalhealth = 0;
  Ref<UiImage> healthUI;
  Ref<UiText> percentage;  // may be left empty
  glm::vec4 fullHealthColor{0, 1, 0, 1};
  glm::vec4 midHealthColor{0, 1, 0, 1};
  glm::vec4 lowHealthColor{1, 0, 0, 1};
  float midHealthThreshold = 0.3f;
  Ref<AnimationController> animator;
  std::vector<Material> origMaterials;
  std::vector<Material> damageMaterials;

  void Start() override;
  virtual void GetDamage(float damage);
  void UpdateHealthBar();
  void Die(bool fromBomb);
  void Lose();
  void ApplyDamageMaterial(SceneObject* target, glm::vec4 color);
  void ResetMaterialColor();
};

}  // namespace botyard
