#include "platform/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/LoadContext.h"

namespace botyard {

using json = nlohmann::json;

namespace {
constexpr const char* kStateFields[] = {"name", "loop", "length", "tracks", "comment"};
}

float AnimationState::LocalTime(double elapsed) const {
  if (length <= 0.0f) return 0.0f;
  if (loop) return float(std::fmod(elapsed, double(length)));
  return float(std::min(elapsed, double(length)));
}

std::vector<AnimationState> AnimationState::ParseList(const json& j, LoadContext& ctx) {
  std::vector<AnimationState> out;
  if (!j.is_array()) {
    ctx.Error("expected an array of states");
    return out;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    std::string origin = "states[" + std::to_string(i) + "]";
    auto where = ctx.Where("[" + std::to_string(i) + "]");
    const json& s = j[i];
    if (!s.is_object()) {
      ctx.Error("a state is an object with a \"name\"");
      continue;
    }
    for (auto& item : s.items()) {
      const std::string& key = item.key();  // not a structured binding: clang before 16 cannot capture one
      if (std::find_if(std::begin(kStateFields), std::end(kStateFields), [&](const char* f) { return key == f; }) ==
          std::end(kStateFields))
        ctx.Error("unknown state field \"" + key + "\"");
    }
    auto name = s.find("name");
    if (name == s.end() || !name->is_string()) {
      ctx.Error("a state needs a \"name\"; skipped");
      continue;
    }
    AnimationState state;
    state.name = name->get<std::string>();
    if (std::any_of(out.begin(), out.end(), [&](const AnimationState& o) { return o.name == state.name; })) {
      ctx.Error("a second state named \"" + state.name + "\" is skipped");
      continue;
    }
    if (auto loop = s.find("loop"); loop != s.end()) {
      if (loop->is_boolean()) state.loop = loop->get<bool>();
      else ctx.Error("\"loop\" is true or false");
    }
    float authoredLength = 0.0f;
    if (auto length = s.find("length"); length != s.end()) {
      if (length->is_number() && length->get<float>() > 0.0f) authoredLength = length->get<float>();
      else ctx.Error("\"length\" is a number of seconds above 0");
    }
    if (auto tracks = s.find("tracks"); tracks != s.end()) {
      if (!tracks->is_array()) ctx.Error("\"tracks\" is an array");
      else
        for (size_t k = 0; k < tracks->size(); ++k) {
          auto trackWhere = ctx.Where(".tracks[" + std::to_string(k) + "]");
          std::optional<AnimationTrack> track = AnimationTrack::Parse((*tracks)[k], ctx);
          if (!track) continue;
          bool twice = std::any_of(state.tracks.begin(), state.tracks.end(), [&](const AnimationTrack& t) {
            return t.target == track->target && t.property == track->property;
          });
          if (twice) {
            ctx.Error(std::string("a second ") + PropertyName(track->property) + " track on \"" + track->target +
                      "\" in one state is skipped");
            continue;
          }
          track->origin = origin + ".tracks[" + std::to_string(k) + "]";
          state.length = std::max(state.length, track->Duration());
          state.tracks.push_back(std::move(*track));
        }
    }
    if (authoredLength > 0.0f) state.length = authoredLength;
    out.push_back(std::move(state));
  }
  return out;
}

}  // namespace botyard
