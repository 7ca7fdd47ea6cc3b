#pragma once
// The screen UI. A Canvas sits on the root object of the UI tree and scales a reference resolution of
// 1080×1920 (portrait) to the screen: scale = min(screen width / 1080, screen height / 1920), so the whole
// reference area is always visible. UI positions are canvas positions: a canvas unit is a reference pixel,
// the canvas root's rect spans (0, 0) to (Width(), Height()) with y up, and the root's transform sits at its
// centre. Every frame the canvas resizes its root rect to the screen and does the pointer hit test of its
// buttons.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

class UiButton;

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  int sortOrder = 0;  // canvases with a higher order are drawn (and hit) above the others

  void OnCreate() override;
  void OnDisable() override;
  void Update() override;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  float Width() const;   // canvas units
  float Height() const;  // canvas units
  glm::vec2 ScreenToCanvas(const glm::vec2& pixels) const;
  glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint) const;
  // Topmost interactable button under a screen point (null when none); images and texts marked as raycast
  // targets above it block it, unless they lie inside a button, which then takes the press.
  UiButton* ButtonAt(const glm::vec2& pixels) const;
  // Whether anything on this canvas takes the pointer at a screen point: a button or a raycast target.
  bool TakesPointerAt(const glm::vec2& pixels) const;

  // Sizes the root rect to the screen and centres the root transform. Rects below keep their anchored
  // positions when the size changes, so top- or corner-anchored elements follow their edge.
  void Layout();

  // The first live canvas of the scene.
  static Canvas* Main();
  // Whether any live canvas takes the pointer at a screen point: a press there is the UI's, not the game's.
  static bool AnyTakesPointerAt(const glm::vec2& pixels);
  // Every live canvas, lowest sortOrder first (scene order among equals): the order they are drawn in.
  static std::vector<Canvas*> InDrawOrder();

 private:
  struct Hit {
    UiButton* button = nullptr;  // the usable button that takes the press, if any
    bool taken = false;          // something (a button or a raycast target) is under the point
  };
  Hit HitTest(const glm::vec2& canvasPoint) const;

  Ref<UiButton> pressed_;
};

}  // namespace botyard
