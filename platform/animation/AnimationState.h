#pragma once
// A named state of an animation controller: its tracks, played once (holding the last key) or looping.
//
//   {"name": "Walk", "loop": true, "length": 0.5, "tracks": [...]}
//
// `length` is the loop period and the moment an "atEnd" transition may leave; absent (or 0) it is the last
// key of the longest track. Read as a record: a state needs its name, and a second state of the same name
// is left out, as are broken tracks and a second track on the same target and property.
#include <string>
#include <vector>

#include "platform/animation/AnimationTrack.h"

namespace botyard {

struct AnimationState {
  std::string name;
  bool loop = false;
  float length = 0.0f;
  std::vector<AnimationTrack> tracks;

  // The time at which the tracks are sampled after `elapsed` seconds in the state.
  float LocalTime(double elapsed) const;

  // Once the fields are read: the length from the tracks when none was authored.
  static bool Finish(AnimationState& state, LoadContext& ctx);
};

BOTYARD_RECORD(AnimationState) {
  r.Required("name", &AnimationState::name);
  r.Field("loop", &AnimationState::loop);
  r.Field("length", &AnimationState::length);
  r.Field("tracks", &AnimationState::tracks);
  r.Finish(&AnimationState::Finish);
  r.Unique([](const AnimationState& s) { return "state named \"" + s.name + "\""; });
}

}  // namespace botyard
