#pragma once
// Haptic feedback: plays the game's haptic types once or as a series of impulses with a pause between them.
#include "flow/HapticTypes.h"
#include "platform/core/Component.h"
#include "platform/services/Haptics.h"

namespace botyard {

class TapticManager : public Component {
 public:
  // The library's preset for a type; anything outside the five types plays the light impact.
  static HapticPreset GetType(HapticTypes type);
  // `count` impulses of `type`, `delay` seconds of game time apart, on devices that support haptics.
  // Returns at once; each call runs its own series, so series may interleave.
  void Impact(HapticTypes type, float delay, int count);
  Routine _Impact(HapticTypes type, float delay, int count);
  // Two ready-made series: Success is five light taps 0.1 s apart, Failure one failure impulse.
  void ImpactPattern(HapticTypes type);
};

}  // namespace botyard
