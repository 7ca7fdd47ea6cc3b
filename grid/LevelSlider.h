#pragma once
// The level's progress bar: the fill of a UI image shows how much of the distance from `player` to `target`,
// as it stood before the first frame, has been covered since.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UiImage.h"

namespace botyard {

class LevelSlider : public Component {
 public:
  Ref<SceneObject> player;
  Ref<SceneObject> target;
  Ref<UiImage> fill;
  glm::vec3 offset{0.0f};    // authored, read by nothing
  float totalDistance = 0;   // measured before the first frame

  void Start() override;
  void Update() override;

  bool CheckTargetsExist() const;
  // 0 … 1; 0 whenever the distances give no meaningful ratio (nothing to cover, NaN, farther than at first).
  float Progress() const;
};

}  // namespace botyard
