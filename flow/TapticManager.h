#pragma once
// Haptic feedback. No authored fields; the impulses come with the screens.
#include "platform/core/Engine.h"

namespace botyard {

class TapticManager : public Component {};

}  // namespace botyard
