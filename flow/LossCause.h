#pragma once
// Why a level was lost, for the screens that tell the player. The grid records it; the screens read it
// through GameManager without knowing the grid.
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace botyard {

enum class LossCause : int32_t { None = 0, TowerDestroyed = 1, FactoryFull = 2 };
BOTYARD_ENUM_NAMES(LossCause, "None", "TowerDestroyed", "FactoryFull");

}  // namespace botyard
