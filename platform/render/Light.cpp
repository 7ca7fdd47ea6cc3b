/*
 * Exposes a light's colours and intensity as content fields and finds the main light: the first
 * enabled one, or null without an engine.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(Light) {
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("ambient", &Light::ambient);
}

Light* Light::Main() {
  if (!Engine::Current()) return nullptr;
  for (Light* light : Engine::FindObjectsOfType<Light>())
    if (light->enabled()) return light;
  return nullptr;
}

}  // namespace botyard
