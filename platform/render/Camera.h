#pragma once
// A perspective camera looking along its transform's forward (+z). Screen points are pixels with y up.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

// The camera's view and projection taken once, for projecting many points of one frame: the same sums as
// Camera::WorldToScreenPoint, without rebuilding both matrices (and a tangent) for every point.
struct ScreenProjection {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  int width = 0;
  int height = 0;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // The narrowest screen (width ÷ height) that still shows the whole view as authored; on a narrower one (a
  // tall phone) the view widens so nothing at the sides is cut off. 0: the vertical angle always holds.
  float minAspect = 0.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};

  Camera();

  int PixelWidth() const;
  int PixelHeight() const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  // For a picture of this many pixels (the renderer's frame) rather than the screen's.
  glm::mat4 ProjectionMatrix(glm::ivec2 pixels) const;
  // The vertical angle drawn with on this screen, in radians: fieldOfView, widened on screens narrower than
  // minAspect.
  float VerticalAngle() const;
  float VerticalAngle(glm::ivec2 pixels) const;
  // x, y in pixels (y up), z the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  ScreenProjection Projection() const;
  // A point at `screen.z` units in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // The world length, square to the view at `world`, that covers one pixel of the screen: what turns an
  // effect sized in pixels (a shake felt alike on a small phone and a tablet) into world units there. A point
  // nearer than the near plane counts as on it.
  float UnitsPerPixel(const glm::vec3& world) const;

  // The live camera of the object tagged "MainCamera", else the first live camera, in creation order. Asked
  // many times a frame (world texts, coins, the renderer), so it looks through the cameras only, never the scene.
  static Camera* Main();
};

}  // namespace botyard
