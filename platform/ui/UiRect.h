#pragma once
// A UI rectangle. The transform's local position is the pivot's position in the parent rect's space (the
// parent's pivot is the origin); anchors, pivot and size delta give the size and the anchored position.
// The anchored position is the pivot's offset from the anchor reference point (the anchors lerped by the
// pivot inside the parent rect); reading and writing it reads and writes the transform.
//
// The transform stays the source of truth: game code may move a rect through its transform, and the
// anchored position is always derived from where the transform is now. The parent rect is the UiRect on the
// direct parent object; a rect without one measures only its size delta and is anchored to its parent's
// origin.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

struct UiRectArea {
  glm::vec2 min{0};  // relative to the pivot, canvas units
  glm::vec2 size{0};
  glm::vec2 Max() const { return min + size; }
};

class UiRect : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  // Authored anchored position; applied to the transform when the object is created inside a parent rect.
  // A rect created without a parent rect (a template cloned at a position, to be re-parented later) keeps
  // the position it was given.
  glm::vec2 anchoredPosition{0.0f};

  void OnCreate() override;

  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const glm::vec2& p);
  // Size in canvas units: the parent's size × (anchorMax − anchorMin) + sizeDelta.
  glm::vec2 Size() const;
  // Sets sizeDelta so that Size() becomes `size` under the present anchors and parent.
  void SetSize(const glm::vec2& size);
  UiRectArea Rect() const;
  // Corners in world (canvas) space, counter-clockwise from bottom left.
  void WorldCorners(glm::vec3 out[4]) const;
  // Whether the point, seen straight down the z axis as the UI is drawn, falls inside the rect.
  bool ContainsWorldPoint(const glm::vec2& canvasPoint) const;

  UiRect* ParentRect() const;
  // The anchor reference point in the parent's local space (the parent's pivot is the origin).
  glm::vec2 AnchorReference() const;
  // OnCreate has placed it; until then its transform still holds the position it was built with.
  bool Placed() const { return applied_; }

 private:
  bool applied_ = false;
};

}  // namespace botyard
