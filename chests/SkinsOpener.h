#pragma once
// The "SKINS" control of a screen: opens the scene's skins panel, wherever the scene puts it (screens are
// templates that do not know the scene around them).
#include "platform/core/Engine.h"

namespace botyard {

class SkinsOpener : public Component {
 public:
  void Open();
};

}  // namespace botyard
