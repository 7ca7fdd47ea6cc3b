// Makes the panel probe of the flow tests known to content.
#include "platform/core/Reflect.h"
#include "tests/flow/GameFixture.h"

namespace botyard::test {

BOTYARD_COMPONENT(PanelProbe) {}

}  // namespace botyard::test
