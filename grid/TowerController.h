#pragma once
// The tower the robots attack: health with a bar and a number, breaking, and the loss of the level.
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/core/Component.h"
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
  Template hitvfx;                      // sparks at every hit, at hitOffset from the tower
  glm::vec3 hitOffset{0.0f, 1.5f, 0.0f};
  std::vector<Ref<SceneObject>> cracks;  // pieces of the crack, shown in order as health falls

  void Start() override;
  virtual void GetDamage(float damage);
  void UpdateHealthBar();
  void Die(bool fromBomb);
  void Lose();
  void ApplyDamageMaterial(SceneObject* target, glm::vec4 color);
  void ResetMaterialColor();
  // Shows as many pieces of `cracks` as the share of health lost asks for: none at full health, all at none.
  void UpdateCracks();
  int ShownCracks() const;
};

}  // namespace botyard
