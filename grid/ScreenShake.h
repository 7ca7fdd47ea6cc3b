#pragma once
// Camera shakes sized by the screen: the jitter's radius is a share of the screen's short side as seen at the
// moment's place, so a jolt reads alike on a 390-pixel phone, a 1080-pixel one and a tablet.
#include <glm/glm.hpp>

namespace botyard {

struct ScreenShake {
  float duration;  // seconds
  float share;     // radius of the jitter, as a share of the screen's short side
};

// Shakes the scene's camera (CameraShake::ShakeMain) by `shake` as seen at `at`. A scene without a camera
// shake is left still.
void ShakeScreen(const ScreenShake& shake, const glm::vec3& at);

}  // namespace botyard
