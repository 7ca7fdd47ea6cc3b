#pragma once
// What a canvas draws, in the order it draws it, as plain data for the renderer's bridge: every visible
// UiImage and UiText with its four corners in canvas units, its colour times the alpha of every CanvasGroup
// above it, and its fill, slicing and text settings. Canvas::CanvasToScreen turns the corners into
// framebuffer pixels.
//
// Deliberately free of the UiImage and UiText headers (only their values are copied here), so a bridge can
// include this next to the renderer's own types.
//
// Draw order: canvases by sortOrder (Canvas::InDrawOrder), each depth first from its root; on one object its
// images and texts in component order, before its children. Inactive objects, disabled components, rects
// that are missing, elements whose alpha comes to 0 and empty texts draw nothing.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace botyard {

class Canvas;
class Component;

enum class UiDrawKind { Image, Text };
enum class UiDrawFill { None, Horizontal, Vertical, Radial360 };
enum class UiDrawAlign { Start, Centre, End };  // Start: left, or top for the vertical alignment

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Image;
  const Component* source = nullptr;  // the UiImage or UiText
  // Canvas units: bottom-left, bottom-right, top-right, top-left of the unrotated rect, so rotation, scale
  // and pressed-button feedback come through as they are.
  glm::vec3 corners[4]{};
  glm::vec4 colour{1.0f};  // already multiplied by the canvas-group alpha
  // Canvas units per local unit along the rect's y axis: what the font size and slice borders scale by.
  float scale = 1.0f;

  // Images.
  std::string sprite;
  UiDrawFill fill = UiDrawFill::None;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool sliced = false;

  // Texts.
  std::string text;
  std::string font;      // empty: the game's font
  float fontSize = 0.0f;  // canvas units, scale included
  UiDrawAlign horizontal = UiDrawAlign::Centre;
  UiDrawAlign vertical = UiDrawAlign::Centre;
  bool outline = false;
  glm::vec4 outlineColour{0.0f};  // alpha multiplied like colour
};

class UiDrawOrder {
 public:
  // Appends the items of one canvas to `out`.
  static void Collect(const Canvas& canvas, std::vector<UiDrawItem>& out);
  // Every live canvas, in draw order, appended to `out`.
  static void CollectAll(std::vector<UiDrawItem>& out);
};

}  // namespace botyard
