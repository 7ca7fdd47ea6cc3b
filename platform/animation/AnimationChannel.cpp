/*
 * Connects one animated property to the object or component that stores it. Bind looks the
 * component up once and records the rest value; Read and Write then switch on the property and go
 * through the held references. All values travel in one AnimatedValue: rotations in its
 * quaternion, everything else in its vector, with single numbers in x.
 */
#include "platform/animation/AnimationChannel.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

// The target must not be null, as it is dereferenced unchecked. The problem text is written only
// on failure.
std::optional<AnimationChannel> AnimationChannel::Bind(SceneObject* target, AnimatedProperty property,
                                                       std::string& problem) {
  AnimationChannel ch;
  ch.property_ = property;
  ch.key_ = target;
  ch.object_ = target;
  // The first match wins, so an object with both a UiImage and a MeshRenderer has only its image
  // coloured. The sink records the type found, which the static casts in Read and Write depend on.
  if (property == AnimatedProperty::Color) {
    if (auto* image = target->GetComponent<UiImage>()) {
      ch.sink_ = ColorSink::Image;
      ch.component_ = image;
    } else if (auto* text = target->GetComponent<UiText>()) {
      ch.sink_ = ColorSink::Text;
      ch.component_ = text;
    } else if (auto* mesh = target->GetComponent<MeshRenderer>()) {
      ch.sink_ = ColorSink::Mesh;
      ch.component_ = mesh;
    } else {
      problem = "\"" + target->name + "\" has no UiImage, UiText or MeshRenderer to colour";
      return std::nullopt;
    }
  } else if (property == AnimatedProperty::Alpha) {
    auto* group = target->GetComponent<CanvasGroup>();
    if (!group) {
      problem = "\"" + target->name + "\" has no CanvasGroup for alpha";
      return std::nullopt;
    }
    ch.component_ = group;
  }
  // Comes last because Read needs the property, object, component and sink already set.
  ch.rest_ = ch.Read();
  return ch;
}

AnimatedValue AnimationChannel::Read() const {
  SceneObject* o = object_.Get();
  // During Bind the rest value is still a default; afterwards it is the captured one.
  if (!o) return rest_;
  AnimatedValue v;
  switch (property_) {
    // The fourth component is padding, dropped again by Write.
    case AnimatedProperty::LocalPosition: v.vector = glm::vec4(o->transform.localPosition, 0); break;
    case AnimatedProperty::LocalRotation: v.rotation = o->transform.localRotation; break;
    case AnimatedProperty::LocalScale: v.vector = glm::vec4(o->transform.localScale, 0); break;
    case AnimatedProperty::Active: v.vector.x = o->activeSelf() ? 1.0f : 0.0f; break;
    case AnimatedProperty::Alpha:
      if (auto* g = static_cast<CanvasGroup*>(component_.Get())) v.vector.x = g->alpha;
      else return rest_;
      break;
    case AnimatedProperty::Color: {
      Component* c = component_.Get();
      if (!c) return rest_;
      if (sink_ == ColorSink::Image) v.vector = static_cast<UiImage*>(c)->color;
      else if (sink_ == ColorSink::Text) v.vector = static_cast<UiText*>(c)->color;
      else v.vector = static_cast<MeshRenderer*>(c)->material().color;
      break;
    }
  }
  return v;
}

void AnimationChannel::Write(const AnimatedValue& v) const {
  SceneObject* o = object_.Get();
  if (!o) return;
  switch (property_) {
    case AnimatedProperty::LocalPosition: o->transform.localPosition = glm::vec3(v.vector); break;
    case AnimatedProperty::LocalRotation: o->transform.localRotation = v.rotation; break;
    case AnimatedProperty::LocalScale: o->transform.localScale = glm::vec3(v.vector); break;
    case AnimatedProperty::Active: {
      // Blended or in-between numbers become a switch: 0.6 is on, exactly 0.5 is off.
      bool on = v.vector.x > 0.5f;
      // Written only on a change, so a track repeating the same value does not call SetActive each
      // time.
      if (o->activeSelf() != on) o->SetActive(on);
      break;
    }
    case AnimatedProperty::Alpha:
      if (auto* g = static_cast<CanvasGroup*>(component_.Get())) g->alpha = v.vector.x;
      break;
    case AnimatedProperty::Color: {
      Component* c = component_.Get();
      if (!c) break;
      if (sink_ == ColorSink::Image) static_cast<UiImage*>(c)->color = v.vector;
      else if (sink_ == ColorSink::Text) static_cast<UiText*>(c)->color = v.vector;
      else static_cast<MeshRenderer*>(c)->material().color = v.vector;
      break;
    }
  }
}

// Rotations compose with the offset on the right, so it turns about the rest pose's own axes.
// Other values add, scale included: a rest scale of (1, 1, 1) with an offset of (0.5, 0, 0) gives
// (1.5, 1, 1), and a zero offset leaves the rest value.
AnimatedValue AnimationChannel::OnRest(const AnimatedValue& offset) const {
  AnimatedValue v = offset;
  if (property_ == AnimatedProperty::LocalRotation) v.rotation = rest_.rotation * offset.rotation;
  else v.vector = rest_.vector + offset.vector;
  return v;
}

}  // namespace botyard
