#pragma once
// Pins a UI rect to a place in the world: every frame, after the game has moved things (LateUpdate), the
// rect's pivot goes to where the main camera sees the target, mapped onto the rect's canvas, plus an offset
// on screen. The target is a scene object (its position plus `worldOffset`) or, with `followPoint`, the
// world point `point` (plus `worldOffset`).
//
// It never shows or hides anything. When there is nothing to follow (the target is gone, or was never
// given) or the point lies behind the camera, the rect stays where it was; so does it without a camera or a
// canvas above it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace botyard {

class Camera;
class Canvas;

class UiWorldAnchor : public Component {
 public:
  Ref<SceneObject> target;
  bool followPoint = false;  // follow `point` instead of `target`
  glm::vec3 point{0.0f};
  glm::vec3 worldOffset{0.0f};   // world units, added before the projection
  glm::vec2 screenOffset{0.0f};  // canvas units, added after it
  // Shifts the rect back inside its canvas when the followed place lies near an edge, so that a badge over
  // something at the side of the screen is still read whole.
  bool keepInside = false;

  void Follow(SceneObject* object);
  void FollowPoint(const glm::vec3& world);

  void OnEnable() override;
  void LateUpdate() override;
  // Places the rect now; false when it stayed where it was.
  bool Place();
  // The canvas point the rect's pivot goes to, before keepInside; false when there is none.
  bool CanvasPoint(glm::vec2& out) const;
};

}  // namespace botyard
