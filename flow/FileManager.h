#pragma once
// The game's (empty) file in the data folder. No authored fields; the file handling comes with the screens.
#include "platform/core/Engine.h"

namespace botyard {

class FileManager : public Component {};

}  // namespace botyard
