/*
 * Ages a text that has a lifetime, lifts it and destroys its object at the end; CurrentAlpha works
 * out the fade from the same age.
 */
#include "platform/render/WorldText.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Strings.h"
#include "platform/core/Time.h"

namespace botyard {

BOTYARD_COMPONENT(WorldText) {
  t.Field("text", &WorldText::text);
  t.Field(
      "key", [](WorldText& w, const json& j, LoadContext& ctx) { Strings::ReadKey(j, ctx, w.key, w.text); },
      [](const WorldText& w) { return json(w.key); }, [] { return std::string("text"); });
  t.Field("color", &WorldText::color);
  t.Field("size", &WorldText::size);
  t.Field("lifetime", &WorldText::lifetime);
  t.Field("riseSpeed", &WorldText::riseSpeed);
  t.Field("outline", &WorldText::outline);
}

void WorldText::Update() {
  if (lifetime <= 0.0f) return;
  // Remembering the state before the step makes Destroy run only in the frame that crosses the
  // lifetime, not again if another Update follows.
  const bool wasAlive = age_ < lifetime;
  age_ += Time::deltaTime;
  // Rises in world up whatever the parent's rotation: a "+1" over a tumbling robot still floats upwards.
  if (riseSpeed != 0.0f)
    transform().SetPosition(transform().Position() + glm::vec3(0.0f, riseSpeed * Time::deltaTime, 0.0f));
  if (wasAlive && age_ >= lifetime) Engine::Destroy(gameObject());
}

float WorldText::CurrentAlpha() const {
  if (lifetime <= 0.0f) return 1.0f;
  const float half = 0.5f * lifetime;
  // With a lifetime of 2, age 0.5 gives 1.5, clamped to 1; age 1.5 gives 0.5 and age 2 gives 0.
  return std::clamp(1.0f - (age_ - half) / half, 0.0f, 1.0f);
}

}  // namespace botyard
