#pragma once
// One animated property of one object: keyframes [[time, value], ...] with an easing per segment.
//
//   {"target": "Body", "property": "localPosition", "easing": "easeInOut", "additive": true,
//    "keys": [[0, [0, 0, 0]], [0.25, [0, 0.1, 0]], [0.5, [0, 0, 0]]]}
//
// Values by property: localPosition [x, y, z]; localRotation [x, y, z] Euler degrees (sampled as quaternion
// slerp, so neighbouring keys stay under 180° apart); localScale [x, y, z] or one number for all three;
// color [r, g, b] or [r, g, b, a]; alpha a number; active true/false (always a step).
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace botyard {

class LoadContext;

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Color, Alpha, Active };
enum class Easing { Linear, EaseInOut, EaseOut, Step };

const char* PropertyName(AnimatedProperty property);

// A sampled value: positions, scales, colours and scalars (alpha; active as 0 or 1) in `vector`, rotations
// in `rotation`.
struct AnimatedValue {
  glm::vec4 vector{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Linear for vectors, shortest-path slerp for rotations.
AnimatedValue Mix(const AnimatedValue& a, const AnimatedValue& b, float u);

class AnimationTrack {
 public:
  std::string target;  // child path below the controller's object; "" is the object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  Easing easing = Easing::Linear;
  bool additive = false;  // keys are offsets from the rest pose (position, scale) or turns after it (rotation)
  std::string origin;     // where it was authored ("states[1].tracks[0]"), for messages

  // Problems go through `ctx`; nullopt when the track cannot be used at all. A bad easing or additive flag
  // is reported and the track kept without it.
  static std::optional<AnimationTrack> Parse(const nlohmann::json& j, LoadContext& ctx);

  // Time of the last key.
  float Duration() const { return times_.empty() ? 0.0f : times_.back(); }
  size_t KeyCount() const { return times_.size(); }
  // Before the first key: the first value; after the last: the last value.
  AnimatedValue Sample(float t) const;

  // Maps a segment fraction 0..1 through the easing.
  static float Ease(Easing easing, float u);

 private:
  std::vector<float> times_;
  std::vector<AnimatedValue> values_;
};

}  // namespace botyard
