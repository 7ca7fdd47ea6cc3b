#pragma once
// Alpha for a whole UI subtree: the drawn alpha of an element is the product of the alphas of every
// CanvasGroup on it and its ancestors. A group that is not interactable disables the buttons below it; a
// group that does not block raycasts lets the pointer through its whole subtree. Disabled groups count for
// nothing.
#include "platform/core/Component.h"

namespace botyard {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Product of the groups on `object` and its ancestors.
  static float EffectiveAlpha(const SceneObject* object);
  static bool EffectiveInteractable(const SceneObject* object);
};

}  // namespace botyard
