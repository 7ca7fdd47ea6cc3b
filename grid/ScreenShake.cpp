#include "grid/ScreenShake.h"

#include <algorithm>

#include "movement/CameraShake.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace botyard {

void ShakeScreen(const ScreenShake& shake, const glm::vec3& at) {
  CameraShake* camera = CameraShake::Main();
  if (!camera) return;
  // The shaken camera decides what a pixel is; a shake on an object without a camera uses the main one.
  Camera* view = camera->GetComponent<Camera>();
  if (!view) view = Camera::Main();
  if (!view) return;
  const float shortSide = float(std::max(std::min(view->PixelWidth(), view->PixelHeight()), 1));
  CameraShake::ShakeMain(shake.duration, shake.share * shortSide * view->UnitsPerPixel(at));
}

}  // namespace botyard
