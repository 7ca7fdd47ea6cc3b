#pragma once
// The five full-screen panels, by the names the game flow and the screens share. The panel manager
// (screens/PanelManager) shows and hides them.
#include <cstdint>

#include "platform/core/Reflect.h"

namespace botyard {

enum class Panels : int32_t { HomePanel = 0, HUDPanel = 1, LevelCompletePanel = 2, GameOverPanel = 3, ChestPanel = 4 };
BOTYARD_ENUM_NAMES(Panels, "HomePanel", "HUDPanel", "LevelCompletePanel", "GameOverPanel", "ChestPanel");

}  // namespace botyard
