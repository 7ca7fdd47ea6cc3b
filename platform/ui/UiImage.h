#pragma once
// An image on the UI: a sprite (by name, see content/sprites) tinted by a colour, optionally filled.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace botyard {

class SpriteLibrary;

// Sliced keeps the sprite's authored borders at their native size and stretches only the middle.
enum class ImageType { Simple, Filled, Sliced };
BOTYARD_ENUM_NAMES(ImageType, "Simple", "Filled", "Sliced");
enum class FillMethod { Horizontal, Vertical, Radial360 };
BOTYARD_ENUM_NAMES(FillMethod, "Horizontal", "Vertical", "Radial360");

class UiImage : public Component {
 public:
  std::string sprite = "white";
  glm::vec4 color{1.0f};
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;  // only read while imageType is Filled
  // Draws the sprite at its own aspect ratio, as large as fits in the rect and centred in it.
  bool preserveAspect = false;
  bool raycastTarget = false;

  // Sizes the rect to the sprite's native size (in canvas units, one per sprite pixel). An unknown sprite
  // or a missing UiRect is reported and leaves the size alone.
  void SetNativeSize();

  // The content's sprites, read once per content folder from <content>/sprites; problems go to the error log.
  static const SpriteLibrary& Sprites();
};

}  // namespace botyard
