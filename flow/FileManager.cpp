#include "flow/FileManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(FileManager) {}

}  // namespace botyard
