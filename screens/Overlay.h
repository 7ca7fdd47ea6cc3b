#pragma once
// A screen that opens over the others (skins, settings) and closes again, leaving the panel below as it was.
#include "platform/core/Engine.h"

namespace botyard {

class Overlay : public Component {
 public:
  void Open();
  void Close();
};

}  // namespace botyard
