#pragma once
// The colour of a robot and the content of a tile. `empty` only ever describes a tile.
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace botyard {

enum class PlaceableObjectType : int32_t { yellow_Robot = 0, blue_Robot = 1, red_Robot = 2, green_Robot = 3, empty = 4 };
BOTYARD_ENUM_NAMES(PlaceableObjectType, "yellow_Robot", "blue_Robot", "red_Robot", "green_Robot", "empty");

}  // namespace botyard
