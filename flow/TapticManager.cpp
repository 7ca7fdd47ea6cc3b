#include "flow/TapticManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(TapticManager) {}

}  // namespace botyard
