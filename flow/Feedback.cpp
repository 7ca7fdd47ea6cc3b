/*
 * Turns a moment into a sound, an optional haptic impulse and an event, in that order. CueOf is
 * the single table behind it, so a new moment needs a case there. The sound and the event do not
 * depend on a GameManager; only the haptic does.
 */
#include "flow/Feedback.h"

#include <optional>

#include "flow/GameManager.h"
#include "flow/TapticManager.h"
#include "platform/services/Sound.h"

namespace botyard {

namespace {

struct Cue {
  const char* sound;
  std::optional<HapticTypes> haptic;  // light for small moments, heavy for a loss
};

Cue CueOf(Moment m) {
  switch (m) {
    case Moment::Throw: return {"throw", std::nullopt};
    case Moment::Catch: return {"catch", HapticTypes::LightImpact};
    case Moment::Park: return {"park", std::nullopt};
    case Moment::Match: return {"match", HapticTypes::MediumImpact};
    case Moment::Pop: return {"pop", std::nullopt};
    case Moment::TowerHit: return {"tower_hit", HapticTypes::MediumImpact};
    case Moment::TowerBreak: return {"tower_break", HapticTypes::HeavyImpact};
    // A landing coin already taps lightly on its own.
    case Moment::Coin: return {"coin", std::nullopt};
    case Moment::Win: return {"win", HapticTypes::Success};
    case Moment::Loss: return {"loss", HapticTypes::HeavyImpact};
    case Moment::ChestOpen: return {"chest_open", HapticTypes::LightImpact};
    case Moment::Warn: return {"warn", HapticTypes::LightImpact};
  }
  return {"", std::nullopt};
}

}  // namespace

void Feedback::Play(Moment moment, float pitch) {
  const Cue cue = CueOf(moment);
  Sound::Play(cue.sound, 1.0f, pitch);
  GameManager* gm = GameManager::Instance();
  // Null when the cue has no haptic, or when there is no game or taptic manager. A non-null result
  // therefore means `cue.haptic` holds a value and may be dereferenced below.
  if (TapticManager* taptic = cue.haptic && gm ? gm->tapticManager.Get() : nullptr) {
    // Success is played as a pattern, the other types as one impact.
    if (*cue.haptic == HapticTypes::Success) taptic->ImpactPattern(HapticTypes::Success);
    else taptic->Impact(*cue.haptic, 0.0f, 1);
  }
  OnMoment.Raise(moment);
}

}  // namespace botyard
