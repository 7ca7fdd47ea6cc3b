#pragma once
// A text on the UI, drawn with a TTF font from content/fonts, aligned inside its UiRect. Text wider than
// the rect is scaled down to fit by the renderer; '\n' is the only line break.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace botyard {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
BOTYARD_ENUM_NAMES(TextAlign, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                   "LowerLeft", "LowerCenter", "LowerRight");

class UiText : public Component {
 public:
  std::string text;
  std::string font;  // file in content/fonts; empty: the game's font
  float fontSize = 48.0f;  // canvas units
  glm::vec4 color{1.0f};
  TextAlign alignment = TextAlign::MiddleCenter;
  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
  bool raycastTarget = false;

  // Column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower) of the alignment.
  int HorizontalAlign() const { return int(alignment) % 3; }
  int VerticalAlign() const { return int(alignment) / 3; }
};

}  // namespace botyard
