#pragma once
// The game's own haptic vocabulary; TapticManager maps it onto the haptics library's presets.
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace botyard {

enum class HapticTypes : int32_t { LightImpact = 0, MediumImpact = 1, HeavyImpact = 2, Failure = 3, Success = 4 };
BOTYARD_ENUM_NAMES(HapticTypes, "LightImpact", "MediumImpact", "HeavyImpact", "Failure", "Success");

}  // namespace botyard
