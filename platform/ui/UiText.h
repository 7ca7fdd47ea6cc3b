#pragma once
// A text on the UI, drawn with a TTF font from content/fonts.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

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
};

}  // namespace botyard
