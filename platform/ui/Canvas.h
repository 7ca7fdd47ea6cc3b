#pragma once
// The screen UI. A Canvas sits on the root object of the UI tree and scales a reference resolution of
// 1080×1920 (portrait) to the screen: scale = min(screen width / 1080, screen height / 1920), so the whole
// reference area is always visible. UI positions are canvas positions: a canvas unit is a reference pixel,
// the canvas root's rect spans (0, 0) to (Width(), Height()) with y up, and the root's transform sits at its
// centre. Every frame the canvas resizes its root rect to the screen and does the pointer hit test of its
// buttons.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

class UiButton;

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  int sortOrder = 0;

  void OnCreate() override;
  void Update() override;

  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  float Width() const;   // canvas units
  float Height() const;  // canvas units
  glm::vec2 ScreenToCanvas(const glm::vec2& pixels) const;
  glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint) const;
  // Topmost interactable button under a screen point (null when none); images and texts marked as raycast
  // targets above it block it.
  UiButton* ButtonAt(const glm::vec2& pixels) const;

  static Canvas* Main();

 private:
  void Layout();
  Ref<UiButton> pressed_;
};

}  // namespace botyard
