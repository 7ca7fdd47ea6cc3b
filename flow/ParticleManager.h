#include "platform/core/Component.h"
#pragma once
// Sits on the game scene's manager object; it has no behaviour of its own.

namespace botyard {

class ParticleManager : public Component {};

}  // namespace botyard
