/*
 * Turns authored keyframes into values that can be sampled at any time. Finish must run first,
 * once the fields are read: it fills the parallel lists of times and values and empties the kept
 * samples. Sample then answers from a kept sample or falls to Interpolate, which finds the two
 * keys around the time, eases the fraction between them and blends them with Mix. Sample writes to
 * its kept slots although it is const, and takes no lock, so a track must not be sampled from two
 * threads at once.
 */
#include "platform/animation/AnimationTrack.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/core/Transform.h"

namespace botyard {

using json = nlohmann::json;

namespace {

// A key's value in the notation of its property, read through the field codecs.
bool ReadValue(AnimatedProperty property, const json& j, AnimatedValue& out, LoadContext& ctx) {
  // Success is judged by whether the reads below added to the error count, so errors reported
  // earlier in the load do not count against this key.
  const int before = ctx.ErrorCount();
  glm::vec3 v{0.0f};
  switch (property) {
    case AnimatedProperty::LocalPosition:
      FieldCodec<glm::vec3>::Read(v, j, ctx);
      out.vector = glm::vec4(v, 0.0f);
      break;
    case AnimatedProperty::LocalRotation:
      FieldCodec<glm::vec3>::Read(v, j, ctx);
      out.vector = glm::vec4(v, 0.0f);
      // Mix blends the quaternion, so the angles are converted once here; `vector` still carries
      // them in degrees.
      out.rotation = Transform::FromEuler(v);
      break;
    case AnimatedProperty::LocalScale:
      // A single number scales evenly: 2 becomes (2, 2, 2).
      if (j.is_number()) {
        float s = 0.0f;
        FieldCodec<float>::Read(s, j, ctx);
        v = glm::vec3(s);
      } else {
        FieldCodec<glm::vec3>::Read(v, j, ctx);
      }
      out.vector = glm::vec4(v, 0.0f);
      break;
    case AnimatedProperty::Color: FieldCodec<glm::vec4>::Read(out.vector, j, ctx); break;
    case AnimatedProperty::Alpha: FieldCodec<float>::Read(out.vector.x, j, ctx); break;
    case AnimatedProperty::Active: {
      bool on = false;
      FieldCodec<bool>::Read(on, j, ctx);
      out.vector.x = on ? 1.0f : 0.0f;
      break;
    }
  }
  return ctx.ErrorCount() == before;
}

}  // namespace

const char* PropertyName(AnimatedProperty property) {
  const int i = int(property);
  // The range check keeps a value cast from a stray number from indexing past the table of names.
  return i >= 0 && i < EnumCount<AnimatedProperty>() ? EnumNames<AnimatedProperty>::kNames[i] : "?";
}

AnimatedValue Mix(const AnimatedValue& a, const AnimatedValue& b, float u) {
  AnimatedValue out;
  out.vector = glm::mix(a.vector, b.vector, u);
  out.rotation = glm::slerp(a.rotation, b.rotation, u);
  return out;
}

float AnimationTrack::Ease(Easing easing, float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  switch (easing) {
    case Easing::Linear: return u;
    // Slow at both ends: a quarter of the way in, 0.25 gives 0.15625, while EaseOut gives 0.4375.
    case Easing::EaseInOut: return u * u * (3.0f - 2.0f * u);
    case Easing::EaseOut: return 1.0f - (1.0f - u) * (1.0f - u);
    case Easing::Step: return u >= 1.0f ? 1.0f : 0.0f;
  }
  return u;
}

bool AnimationTrack::Finish(AnimationTrack& track, LoadContext& ctx) {
  track.origin = ctx.FieldPath();
  if (track.target == ".") track.target.clear();
  if (track.additive && track.property != AnimatedProperty::LocalPosition &&
      track.property != AnimatedProperty::LocalRotation && track.property != AnimatedProperty::LocalScale) {
    auto where = ctx.Where(".additive");
    ctx.Error("\"additive\" applies to localPosition, localRotation and localScale only");
    // Unlike a bad key, this does not cost the track: it goes on as an absolute one.
    track.additive = false;
  }
  const json& keys = track.keys.authored;
  if (!keys.is_array() || keys.empty()) {
    ctx.Error("a track needs \"keys\": [[time, value], ...]");
    return false;
  }
  track.times_.clear();
  track.values_.clear();
  // Kept samples are matched by time alone, so any left from earlier keys would be returned for
  // the new ones.
  track.kept_ = {};
  for (size_t i = 0; i < keys.size(); ++i) {
    auto where = ctx.Where(".keys[" + std::to_string(i) + "]");
    const json& key = keys[i];
    const std::optional<float> time = key.is_array() && key.size() == 2 ? NumberAs<float>(key[0]) : std::nullopt;
    if (!time) {
      ctx.Error("a key is [time, value]");
      return false;
    }
    // Equal times are allowed and make a jump: between earlier and later keys, two keys at 1 give
    // the second one's value at exactly 1.
    if (*time < 0.0f || (!track.times_.empty() && *time < track.times_.back())) {
      ctx.Error("key times start at 0 or later and never go back");
      return false;
    }
    AnimatedValue value;
    if (!ReadValue(track.property, key[1], value, ctx)) return false;
    track.times_.push_back(*time);
    track.values_.push_back(value);
  }
  return true;
}

AnimatedValue AnimationTrack::Sample(float t) const {
  uint32_t bits = 0;
  std::memcpy(&bits, &t, sizeof bits);  // the browser's library has no std::bit_cast
  // The shifts fold higher bits into the low two, which pick one of the four slots. Times that
  // share a slot just replace each other.
  Kept& slot = kept_[(bits ^ (bits >> 7) ^ (bits >> 15)) % kKept];
  // `used` matters because an empty slot has bits 0, which is also the pattern of time 0.
  if (slot.used && slot.bits == bits) return slot.value;
  slot.value = Interpolate(t);
  slot.bits = bits;
  slot.used = true;
  return slot.value;
}

AnimatedValue AnimationTrack::Interpolate(float t) const {
  if (times_.empty()) return {};
  if (t <= times_.front()) return values_.front();
  if (t >= times_.back()) return values_.back();
  // The returns above leave t strictly between the first and last times, so both next - 1 and next
  // are valid. With times 0, 1, 3 and t = 2, next is 2 and u is 0.5.
  size_t next = size_t(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin());
  float t0 = times_[next - 1], t1 = times_[next];
  float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
  Easing e = property == AnimatedProperty::Active ? Easing::Step : easing;
  return Mix(values_[next - 1], values_[next], Ease(e, u));
}

}  // namespace botyard
