#pragma once
// Where one animated property lands: a property of one object (its transform, active flag, the colour of
// its UiImage, UiText or first MeshRenderer material, its CanvasGroup alpha), and that property's rest
// value, captured when the channel is bound.
#include <optional>
#include <string>

#include "platform/animation/AnimationTrack.h"
#include "platform/core/Ref.h"

namespace botyard {

class SceneObject;
class Component;

class AnimationChannel {
 public:
  // Null with `problem` set when the object has nothing the property can write to.
  static std::optional<AnimationChannel> Bind(SceneObject* target, AnimatedProperty property, std::string& problem);

  bool Is(const SceneObject* target, AnimatedProperty property) const {
    return target == key_ && property == property_;
  }
  AnimatedProperty Property() const { return property_; }
  const AnimatedValue& Rest() const { return rest_; }

  // The present value (the rest value once the target is gone).
  AnimatedValue Read() const;
  // Does nothing once the target is gone.
  void Write(const AnimatedValue& value) const;
  // An additive key on top of the rest pose.
  AnimatedValue OnRest(const AnimatedValue& offset) const;

 private:
  enum class ColorSink { None, Image, Text, Mesh };

  AnimatedProperty property_ = AnimatedProperty::LocalPosition;
  const SceneObject* key_ = nullptr;  // identity only, never dereferenced
  Ref<SceneObject> object_;
  Ref<Component> component_;
  ColorSink sink_ = ColorSink::None;
  AnimatedValue rest_;
};

}  // namespace botyard
