#pragma once
// The axes a controller follows.
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace botyard {

enum class ControllerDirection : int32_t { Horizontal = 0, Vertical = 1, Both = 2, Line = 3 };
BOTYARD_ENUM_NAMES(ControllerDirection, "Horizontal", "Vertical", "Both", "Line");

}  // namespace botyard
