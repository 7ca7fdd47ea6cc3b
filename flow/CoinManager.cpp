#include "flow/CoinManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(CoinManager) {
  // coinTarget, GUI and canvas are registered once the UI rectangle lands.
}

}  // namespace botyard
