#include "platform/core/Component.h"
#pragma once
// A control that opens an overlay by its object's name. Screens are templates that do not know the scene
// around them, so the overlay is looked up when the control is used, shown or not.
#include <string>


namespace botyard {

class OverlayOpener : public Component {
 public:
  std::string overlay;  // the name of the overlay's object, e.g. "SkinsPanel"

  void Open();
};

}  // namespace botyard
