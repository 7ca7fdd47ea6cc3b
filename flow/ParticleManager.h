#pragma once
// Sits on the game scene's manager object; it has no behaviour of its own.
#include "platform/core/Engine.h"

namespace botyard {

class ParticleManager : public Component {};

}  // namespace botyard
