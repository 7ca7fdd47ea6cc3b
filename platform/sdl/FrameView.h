#pragma once
// What the passes of a frame need to know about its camera, worked out once per frame.
#include <glm/glm.hpp>

#include "platform/sdl/DrawList.h"

namespace botyard {

struct FrameView {
  glm::mat4 view{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 right{1, 0, 0};  // camera axes in world space, for billboards and ribbons
  glm::vec3 up{0, 1, 0};
  glm::vec3 forward{0, 0, -1};
  bool orthographic = false;
  float projectionScaleY = 1.0f;  // projection[1][1]: world height to clip height at unit distance
  glm::ivec2 viewport{1, 1};

  static FrameView From(const DrawCamera& camera) {
    FrameView frame;
    frame.view = camera.view;
    frame.viewProjection = camera.projection * camera.view;
    const glm::mat4 cameraToWorld = glm::inverse(camera.view);
    frame.cameraPosition = glm::vec3(cameraToWorld[3]);
    frame.right = glm::normalize(glm::vec3(cameraToWorld[0]));
    frame.up = glm::normalize(glm::vec3(cameraToWorld[1]));
    frame.forward = -glm::normalize(glm::vec3(cameraToWorld[2]));
    // A perspective matrix puts -z into w; an orthographic one keeps w at 1.
    frame.orthographic = camera.projection[3][3] == 1.0f && camera.projection[2][3] == 0.0f;
    frame.projectionScaleY = camera.projection[1][1];
    frame.viewport = glm::max(camera.viewportSize, glm::ivec2(1));
    return frame;
  }

  // Pixels per world unit, vertically, at a world point.
  float PixelsPerUnit(const glm::vec3& point) const {
    float scale = projectionScaleY * float(viewport.y) * 0.5f;
    if (orthographic) return scale;
    float depth = glm::dot(point - cameraPosition, forward);
    return depth > 1e-4f ? scale / depth : 0.0f;
  }
};

}  // namespace botyard
