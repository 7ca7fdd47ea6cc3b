#pragma once
// The one game-wide state value.
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace botyard {

// Replay is never stored: asking for it reloads the game scene. Pause is declared and never entered.
enum class GameState : int32_t { Start = 0, Play = 1, GameOver = 2, Completed = 3, Replay = 4, Pause = 5 };
BOTYARD_ENUM_NAMES(GameState, "Start", "Play", "GameOver", "Completed", "Replay", "Pause");

}  // namespace botyard
