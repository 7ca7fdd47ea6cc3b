/*
 * Turns the seconds spent in a state into the time its tracks are sampled at, and settles its
 * length after loading.
 */
#include "platform/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace botyard {

float AnimationState::LocalTime(double elapsed) const {
  // Also keeps fmod from dividing by zero, which would give NaN.
  if (length <= 0.0f) return 0.0f;
  // With length 0.5, 1.2 seconds elapsed gives 0.2.
  if (loop) return float(std::fmod(elapsed, double(length)));
  return float(std::min(elapsed, double(length)));
}

bool AnimationState::Finish(AnimationState& state, LoadContext& ctx) {
  if (state.length < 0.0f) {
    auto where = ctx.Where(".length");
    ctx.Error("\"length\" is a number of seconds above 0; the tracks' length is used");
    state.length = 0.0f;
  }
  if (state.length == 0.0f)
    for (const AnimationTrack& t : state.tracks) state.length = std::max(state.length, t.Duration());
  return true;
}

}  // namespace botyard
