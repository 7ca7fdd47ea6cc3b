#pragma once
// A text on the UI, drawn with a TTF font from content/fonts, aligned inside its UiRect. Text wider than
// the rect is scaled down to fit by the renderer; '\n' is the only line break.
#include <algorithm>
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
  // A key of the string table: the text is the current language's, set when the key is read and again
  // whenever the language changes (RelabelAll).
  std::string key;
  std::string font;  // file in content/fonts; empty: the game's font
  float fontSize = 48.0f;  // canvas units
  glm::vec4 color{1.0f};
  TextAlign alignment = TextAlign::MiddleCenter;
  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.6f};
  bool raycastTarget = false;

  // The size it is drawn at. Larger text raises every text by textScale, up to kLargeTextCap: headings and
  // big buttons, already larger than that, stay as they are.
  float DrawnSize() const { return fontSize < kLargeTextCap ? std::min(fontSize * textScale, kLargeTextCap) : fontSize; }
  static inline float textScale = 1.0f;
  // The player's "larger text" switch in the settings store (0 or 1), and the step it takes.
  static constexpr const char* kLargeTextKey = "LargeText";
  static constexpr float kLargeTextScale = 1.15f;
  static constexpr float kLargeTextCap = 64.0f;  // canvas units
  // Sets textScale from the stored switch.
  static void UseStoredSize();
  // Sets every keyed text of the scene (inactive ones too) in the current language.
  static void RelabelAll();

  // Column (0 left, 1 centre, 2 right) and row (0 upper, 1 middle, 2 lower) of the alignment.
  int HorizontalAlign() const { return int(alignment) % 3; }
  int VerticalAlign() const { return int(alignment) / 3; }
};

}  // namespace botyard
