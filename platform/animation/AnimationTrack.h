#pragma once
// One animated property of one object: keyframes [[time, value], ...] with an easing per segment.
//
//   {"target": "Body", "property": "localPosition", "easing": "easeInOut", "additive": true,
//    "keys": [[0, [0, 0, 0]], [0.25, [0, 0.1, 0]], [0.5, [0, 0, 0]]]}
//
// Values by property: localPosition [x, y, z]; localRotation [x, y, z] Euler degrees (sampled as quaternion
// slerp, so neighbouring keys stay under 180° apart); localScale [x, y, z] or one number for all three;
// color [r, g, b, a] as every colour of the content; alpha a number; active true/false (always a step).
// Read as a record: `property` and `keys` are required, and a bad property, target or key leaves the track
// out; a bad easing or additive flag is reported and the track kept without it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Record.h"

namespace botyard {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Color, Alpha, Active };
BOTYARD_ENUM_NAMES(AnimatedProperty, "localPosition", "localRotation", "localScale", "color", "alpha", "active");
enum class Easing { Linear, EaseInOut, EaseOut, Step };
BOTYARD_ENUM_NAMES(Easing, "linear", "easeInOut", "easeOut", "step");

const char* PropertyName(AnimatedProperty property);

// A sampled value: positions, scales, colours and scalars (alpha; active as 0 or 1) in `vector`, rotations
// in `rotation`.
struct AnimatedValue {
  glm::vec4 vector{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Linear for vectors, shortest-path slerp for rotations.
AnimatedValue Mix(const AnimatedValue& a, const AnimatedValue& b, float u);

// The keys as authored, [[time, value], ...]; their values are read by the track's property once it is known.
struct AnimationKeys {
  nlohmann::json authored;
};

template <>
struct FieldCodec<AnimationKeys> {
  static void Read(AnimationKeys& out, const nlohmann::json& j, LoadContext&) { out.authored = j; }
  static nlohmann::json Write(const AnimationKeys& k) { return k.authored; }
  static std::string Name() { return "[[time, value in the property's notation], ...]"; }
};

class AnimationTrack {
 public:
  std::string target;  // child path below the controller's object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  Easing easing = Easing::Linear;
  bool additive = false;  // keys are offsets from the rest pose (position, scale) or turns after it (rotation)
  AnimationKeys keys;     // sampled from what Finish makes of them
  std::string origin;     // where it was authored ("states[1].tracks[0]"), for messages

  // Once the fields are read: checks them together and reads the keys by the property's notation. False
  // (reported through `ctx`) when the track cannot be used.
  static bool Finish(AnimationTrack& track, LoadContext& ctx);

  // Time of the last key.
  float Duration() const { return times_.empty() ? 0.0f : times_.back(); }
  size_t KeyCount() const { return times_.size(); }
  // Before the first key: the first value; after the last: the last value. Robots in the same state share
  // their tracks (the controller's parsed states), and most of them stand or walk in step: the last few
  // samples are kept, so each moment of a track is worked out once however many robots show it.
  AnimatedValue Sample(float t) const;

  // Maps a segment fraction 0..1 through the easing.
  static float Ease(Easing easing, float u);

 private:
  AnimatedValue Interpolate(float t) const;

  std::vector<float> times_;
  std::vector<AnimatedValue> values_;
  // Keyed by the time's bits: a sample is a pure function of the time, so a kept one is the very same value.
  struct Kept {
    uint32_t bits = 0;
    bool used = false;
    AnimatedValue value;
  };
  static constexpr size_t kKept = 4;
  mutable std::array<Kept, kKept> kept_{};
};

BOTYARD_RECORD(AnimationTrack) {
  r.Strict("target", &AnimationTrack::target);
  r.Required("property", &AnimationTrack::property);
  r.Required("keys", &AnimationTrack::keys);
  r.Field("easing", &AnimationTrack::easing);
  r.Field("additive", &AnimationTrack::additive);
  r.Finish(&AnimationTrack::Finish);
  r.Unique([](const AnimationTrack& t) {
    return std::string(PropertyName(t.property)) + " track on \"" + t.target + "\" in one state";
  });
}

}  // namespace botyard
