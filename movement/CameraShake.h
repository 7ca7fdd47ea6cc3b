#include "platform/core/Component.h"
#pragma once
// Jitters its object (the camera) about its rest position for a while when asked, then puts it back exactly
// where it stood and switches itself off.
#include <glm/glm.hpp>


namespace botyard {

class CameraShake : public Component {
 public:
  // Left unauthored these read 0, as every number of a fresh component does.
  float shakeDuration = 0;   // remaining shake time
  float shakeAmount = 0;     // radius of the jitter, local units
  float decreaseFactor = 0;  // seconds of shake used per second of frame time
  bool shaketrue = false;    // a shake is running
  glm::vec3 originalPos{0.0f};  // the local rest position

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Switches the component on (which re-reads the rest position when it was off) and starts a shake.
  void ShakeCamera(float duration, float amount);

  // Shakes the scene's camera: the shake on the main camera, else the first one on an active object, idle
  // (disabled) or not. A scene without one (a test scene, a menu) is left still.
  static void ShakeMain(float duration, float amount);
  static CameraShake* Main();
};

}  // namespace botyard
