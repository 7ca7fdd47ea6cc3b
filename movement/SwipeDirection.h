#pragma once
// The four directions a swipe can take, on screen (y up).
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace botyard {

enum class SwipeDirection : int32_t { Up = 0, Down = 1, Left = 2, Right = 3 };
BOTYARD_ENUM_NAMES(SwipeDirection, "Up", "Down", "Left", "Right");

}  // namespace botyard
