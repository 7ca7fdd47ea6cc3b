#include "platform/core/Component.h"
#pragma once
// A screen that opens over the others (skins, settings) and closes again, leaving the panel below as it was.
#include <string>


namespace botyard {

class Overlay : public Component {
 public:
  void Open();
  void Close();
  // Opens the overlay on the object of that name, shown or not; false when there is none.
  static bool OpenByName(const std::string& name);
};

}  // namespace botyard
