#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"

namespace botyard {

namespace {

constexpr float kMinDepth = 1e-6f;

// GL eye space looks along -z; our cameras look along their +z with +x to the right of the screen.
const glm::mat4 kEyeFromCamera = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

// Every camera the engine has built, in creation order; a destroyed one reads null and is dropped on the next
// look. Kept by the engine, so a new one starts with none.
struct CameraList : EngineSystem {
  std::vector<Ref<Camera>> cameras;
};

float Aspect(int width, int height) { return height > 0 && width > 0 ? float(width) / float(height) : 1.0f; }

}  // namespace

BOTYARD_COMPONENT(Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("minAspect", &Camera::minAspect);
  t.Field("nearClip", &Camera::nearClip);
  t.Field("farClip", &Camera::farClip);
  t.Field("clearColor", &Camera::clearColor);
}

Camera::Camera() {
  if (Engine* e = Engine::Current()) e->Service<CameraList>().cameras.push_back(Ref<Camera>(this));
}

int Camera::PixelWidth() const { return Screen::width; }
int Camera::PixelHeight() const { return Screen::height; }

glm::mat4 Camera::ViewMatrix() const {
  // The camera's pose without its scale: a scaled camera object must not zoom the picture.
  const glm::mat3 rotation = glm::mat3_cast(transform().Rotation());
  const glm::vec3 position = transform().Position();
  glm::mat4 worldToCamera(glm::transpose(rotation));
  worldToCamera[3] = glm::vec4(-(glm::transpose(rotation) * position), 1.0f);
  return kEyeFromCamera * worldToCamera;
}

float Camera::VerticalAngle() const { return VerticalAngle({PixelWidth(), PixelHeight()}); }

float Camera::VerticalAngle(glm::ivec2 pixels) const {
  const float authored = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  const float aspect = Aspect(pixels.x, pixels.y);
  if (!(minAspect > 0.0f) || aspect >= minAspect) return authored;
  // Keep the horizontal extent the authored angle has at minAspect.
  const float widened = 2.0f * std::atan(std::tan(authored * 0.5f) * std::min(minAspect / aspect, 1e3f));
  return std::min(widened, glm::radians(179.0f));
}

glm::mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix({PixelWidth(), PixelHeight()}); }

glm::mat4 Camera::ProjectionMatrix(glm::ivec2 pixels) const {
  const float fov = VerticalAngle(pixels);
  const float nearPlane = std::max(nearClip, 1e-4f);
  const float farPlane = std::max(farClip, nearPlane * 1.001f);
  return glm::perspective(fov, Aspect(pixels.x, pixels.y), nearPlane, farPlane);
}

glm::vec3 ScreenProjection::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 eye = view * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projection * eye;
  const float depth = -eye.z;
  // A point in the camera's own plane has no screen position; keep the answer finite, far off screen.
  float w = clip.w;
  if (std::abs(w) < kMinDepth) w = std::copysign(kMinDepth, w);
  const glm::vec2 ndc = glm::vec2(clip) / w;
  return {(ndc.x + 1.0f) * 0.5f * float(width), (ndc.y + 1.0f) * 0.5f * float(height), depth};
}

ScreenProjection Camera::Projection() const { return {ViewMatrix(), ProjectionMatrix(), PixelWidth(), PixelHeight()}; }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return Projection().WorldToScreenPoint(world); }

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const int width = std::max(PixelWidth(), 1), height = std::max(PixelHeight(), 1);
  const glm::vec2 ndc(2.0f * screen.x / float(width) - 1.0f, 2.0f * screen.y / float(height) - 1.0f);
  const float tanHalf = std::tan(VerticalAngle() * 0.5f);
  const float depth = screen.z;
  const float aspect = Aspect(PixelWidth(), PixelHeight());
  const glm::vec4 eye(ndc.x * tanHalf * aspect * depth, ndc.y * tanHalf * depth, -depth, 1.0f);
  return glm::vec3(glm::inverse(ViewMatrix()) * eye);
}

float Camera::UnitsPerPixel(const glm::vec3& world) const {
  const float depth = std::max(-(ViewMatrix() * glm::vec4(world, 1.0f)).z, std::max(nearClip, 1e-4f));
  return 2.0f * depth * std::tan(VerticalAngle() * 0.5f) / float(std::max(PixelHeight(), 1));
}

Camera* Camera::Main() {
  if (!Engine::Current()) return nullptr;
  auto& cameras = Engine::Get().Service<CameraList>().cameras;
  std::erase_if(cameras, [](const Ref<Camera>& camera) { return camera.IsNull(); });
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : cameras) {
    Camera* camera = ref.Get();
    if (!camera->IsLive()) continue;  // not in the scene yet, on an inactive object, or disabled
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    if (!first) first = camera;
  }
  return first;
}

}  // namespace botyard
