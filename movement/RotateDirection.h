#pragma once
// The axis a finger-rotate controller turns its centre about. The names are the modes' own, not their axes:
// RotateZ turns about z, RotateY about x and RotateX about the vertical y.
#include <cstdint>

#include "platform/core/EnumNames.h"

namespace botyard {

enum class RotateDirection : int32_t { RotateZ = 0, RotateY = 1, RotateX = 2 };
BOTYARD_ENUM_NAMES(RotateDirection, "RotateZ", "RotateY", "RotateX");

}  // namespace botyard
