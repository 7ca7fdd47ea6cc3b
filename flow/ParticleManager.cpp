/*
 * Registers the component with an empty field list.
 */
#include "flow/ParticleManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(ParticleManager) {}

}  // namespace botyard
