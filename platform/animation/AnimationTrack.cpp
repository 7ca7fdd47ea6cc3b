#include "platform/animation/AnimationTrack.h"

#include <algorithm>
#include <utility>

#include "platform/core/LoadContext.h"
#include "platform/core/Transform.h"

namespace botyard {

using json = nlohmann::json;

namespace {

constexpr std::pair<const char*, AnimatedProperty> kProperties[] = {
    {"localPosition", AnimatedProperty::LocalPosition}, {"localRotation", AnimatedProperty::LocalRotation},
    {"localScale", AnimatedProperty::LocalScale},       {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},                 {"active", AnimatedProperty::Active}};

constexpr std::pair<const char*, Easing> kEasings[] = {
    {"linear", Easing::Linear}, {"easeInOut", Easing::EaseInOut}, {"easeOut", Easing::EaseOut}, {"step", Easing::Step}};

constexpr const char* kTrackFields[] = {"target", "property", "keys", "easing", "additive", "comment"};

template <class E, size_t N>
bool LookUp(const std::pair<const char*, E> (&table)[N], const std::string& name, E& out) {
  for (auto& [n, v] : table)
    if (name == n) {
      out = v;
      return true;
    }
  return false;
}

bool ReadNumbers(const json& j, size_t minCount, size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

bool ReadValue(AnimatedProperty property, const json& j, AnimatedValue& out, LoadContext& ctx) {
  float f[4] = {0, 0, 0, 1};
  switch (property) {
    case AnimatedProperty::LocalPosition:
      if (!ReadNumbers(j, 3, 3, f)) break;
      out.vector = {f[0], f[1], f[2], 0};
      return true;
    case AnimatedProperty::LocalRotation:
      if (!ReadNumbers(j, 3, 3, f)) break;
      out.vector = {f[0], f[1], f[2], 0};
      out.rotation = Transform::FromEuler({f[0], f[1], f[2]});
      return true;
    case AnimatedProperty::LocalScale:
      if (j.is_number()) {
        float s = j.get<float>();
        out.vector = {s, s, s, 0};
        return true;
      }
      if (!ReadNumbers(j, 3, 3, f)) break;
      out.vector = {f[0], f[1], f[2], 0};
      return true;
    case AnimatedProperty::Color:
      if (!ReadNumbers(j, 3, 4, f)) break;
      out.vector = {f[0], f[1], f[2], f[3]};
      return true;
    case AnimatedProperty::Alpha:
      if (!j.is_number()) break;
      out.vector = {j.get<float>(), 0, 0, 0};
      return true;
    case AnimatedProperty::Active:
      if (j.is_boolean()) out.vector.x = j.get<bool>() ? 1.0f : 0.0f;
      else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) out.vector.x = float(j.get<int64_t>());
      else break;
      return true;
  }
  static constexpr const char* kExpected[] = {"[x, y, z]", "[x, y, z] in degrees", "[x, y, z] or a number",
                                              "[r, g, b] or [r, g, b, a]", "a number", "true or false"};
  ctx.Error(std::string("a ") + PropertyName(property) + " value is " + kExpected[int(property)]);
  return false;
}

}  // namespace

const char* PropertyName(AnimatedProperty property) {
  for (auto& [n, v] : kProperties)
    if (v == property) return n;
  return "?";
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
    case Easing::EaseInOut: return u * u * (3.0f - 2.0f * u);
    case Easing::EaseOut: return 1.0f - (1.0f - u) * (1.0f - u);
    case Easing::Step: return u >= 1.0f ? 1.0f : 0.0f;
  }
  return u;
}

std::optional<AnimationTrack> AnimationTrack::Parse(const json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("a track is an object with \"property\" and \"keys\"");
    return std::nullopt;
  }
  for (auto& item : j.items()) {
    const std::string& key = item.key();  // not a structured binding: clang before 16 cannot capture one
    if (std::find_if(std::begin(kTrackFields), std::end(kTrackFields), [&](const char* f) { return key == f; }) ==
        std::end(kTrackFields))
      ctx.Error("unknown track field \"" + key + "\"");
  }

  AnimationTrack track;
  auto property = j.find("property");
  if (property == j.end() || !property->is_string()) {
    ctx.Error("a track needs a \"property\"");
    return std::nullopt;
  }
  if (!LookUp(kProperties, property->get<std::string>(), track.property)) {
    ctx.Error("unknown property \"" + property->get<std::string>() +
              "\" (localPosition, localRotation, localScale, color, alpha, active)");
    return std::nullopt;
  }
  if (auto target = j.find("target"); target != j.end()) {
    if (!target->is_string()) {
      ctx.Error("\"target\" is a child path");
      return std::nullopt;
    }
    track.target = target->get<std::string>();
    if (track.target == ".") track.target.clear();
  }
  if (auto easing = j.find("easing"); easing != j.end()) {
    if (!easing->is_string() || !LookUp(kEasings, easing->get<std::string>(), track.easing))
      ctx.Error("unknown easing " + easing->dump() + " (linear, easeInOut, easeOut, step); linear is used");
  }
  if (auto additive = j.find("additive"); additive != j.end()) {
    if (!additive->is_boolean()) {
      ctx.Error("\"additive\" is true or false");
    } else if (additive->get<bool>()) {
      bool pose = track.property == AnimatedProperty::LocalPosition ||
                  track.property == AnimatedProperty::LocalRotation || track.property == AnimatedProperty::LocalScale;
      if (pose) track.additive = true;
      else ctx.Error("\"additive\" applies to localPosition, localRotation and localScale only");
    }
  }
  auto keys = j.find("keys");
  if (keys == j.end() || !keys->is_array() || keys->empty()) {
    ctx.Error("a track needs \"keys\": [[time, value], ...]");
    return std::nullopt;
  }
  for (size_t i = 0; i < keys->size(); ++i) {
    auto where = ctx.Where(".keys[" + std::to_string(i) + "]");
    const json& key = (*keys)[i];
    if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
      ctx.Error("a key is [time, value]");
      return std::nullopt;
    }
    float time = key[0].get<float>();
    if (time < 0.0f || (!track.times_.empty() && time < track.times_.back())) {
      ctx.Error("key times start at 0 or later and never go back");
      return std::nullopt;
    }
    AnimatedValue value;
    if (!ReadValue(track.property, key[1], value, ctx)) return std::nullopt;
    track.times_.push_back(time);
    track.values_.push_back(value);
  }
  return track;
}

AnimatedValue AnimationTrack::Sample(float t) const {
  if (times_.empty()) return {};
  if (t <= times_.front()) return values_.front();
  if (t >= times_.back()) return values_.back();
  size_t next = size_t(std::upper_bound(times_.begin(), times_.end(), t) - times_.begin());
  float t0 = times_[next - 1], t1 = times_[next];
  float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
  Easing e = property == AnimatedProperty::Active ? Easing::Step : easing;
  return Mix(values_[next - 1], values_[next], Ease(e, u));
}

}  // namespace botyard
