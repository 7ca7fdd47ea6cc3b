#pragma once
// A named state of an animation controller: its tracks, played once (holding the last key) or looping.
//
//   {"name": "Walk", "loop": true, "length": 0.5, "tracks": [...]}
//
// `length` is the loop period and the moment an "atEnd" transition may leave; it defaults to the last key
// of the longest track.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationTrack.h"

namespace botyard {

class LoadContext;

struct AnimationState {
  std::string name;
  bool loop = false;
  float length = 0.0f;
  std::vector<AnimationTrack> tracks;

  // The time at which the tracks are sampled after `elapsed` seconds in the state.
  float LocalTime(double elapsed) const;

  // Every usable state of an authored list. Broken entries are reported and skipped: states without a
  // name, a second state of the same name, broken tracks, a second track on the same target and property.
  static std::vector<AnimationState> ParseList(const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace botyard
