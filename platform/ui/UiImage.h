#pragma once
// An image on the UI: a sprite (by name, see content/sprites) tinted by a colour, optionally filled.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UiImage : public Component {
 public:
  std::string sprite = "white";
  glm::vec4 color{1.0f};
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  bool raycastTarget = false;

  // Sizes the rect to the sprite's native size.
  void SetNativeSize();
};

}  // namespace botyard
