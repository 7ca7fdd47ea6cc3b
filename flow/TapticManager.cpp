/*
 * Turns the game's haptic types into library presets and plays them as timed series. ImpactPattern
 * picks a series, Impact starts it as a routine on this component, and the routine asks GetType
 * for the preset at each impulse.
 */
#include "flow/TapticManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(TapticManager) {}

HapticPreset TapticManager::GetType(HapticTypes type) {
  switch (type) {
    case HapticTypes::LightImpact: return HapticPreset::LightImpact;
    case HapticTypes::MediumImpact: return HapticPreset::MediumImpact;
    case HapticTypes::HeavyImpact: return HapticPreset::HeavyImpact;
    case HapticTypes::Failure: return HapticPreset::Failure;
    case HapticTypes::Success: return HapticPreset::Success;
  }
  return HapticPreset::LightImpact;
}

void TapticManager::Impact(HapticTypes type, float delay, int count) {
  if (!Haptics::IsSupported()) return;
  StartRoutine(_Impact(type, delay, count));
}

// A count of zero or less plays nothing.
Routine TapticManager::_Impact(HapticTypes type, float delay, int count) {
  // The pause follows the last impulse too, so a series always ends on a later frame than it began.
  for (int i = 0; i < count; ++i) {
    Haptics::Play(GetType(type));
    co_await Wait(delay);
  }
}

// Types other than Success and Failure play nothing here.
void TapticManager::ImpactPattern(HapticTypes type) {
  if (type == HapticTypes::Success) Impact(HapticTypes::LightImpact, 0.1f, 5);
  else if (type == HapticTypes::Failure) Impact(HapticTypes::Failure, 0.0f, 1);
}

}  // namespace botyard
