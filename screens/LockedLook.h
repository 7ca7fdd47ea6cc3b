#pragma once
// Greys a button out while it is locked (not interactable): every image and text below it turns to a grey
// of its own brightness, and its animations (an inviting pulse) stand still. Unlocking puts the colours back
// as they were and lets the animations go on.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace botyard {

class UiImage;
class UiText;
class AnimationController;

class LockedLook : public Component {
 public:
  glm::vec4 tint{0.8f, 0.8f, 0.82f, 1.0f};  // multiplies the grey (and the alpha) of each element

  // After the frame's actions and routines, so a lock set by a click shows in the same frame.
  void LateUpdate() override;
  bool Locked() const { return locked_; }

 private:
  void Apply(bool locked);

  struct Saved {
    Ref<UiImage> image;
    Ref<UiText> text;
    glm::vec4 color{1.0f};
    glm::vec4 outline{0.0f};
  };
  std::vector<Saved> saved_;
  std::vector<Ref<AnimationController>> stopped_;
  bool locked_ = false;
};

}  // namespace botyard
