#pragma once
// The panel manager as the game flow reaches it. The manager lives in screens/, above this folder, and
// implements this, so the flow asks for panel changes without knowing the screens.
#include "flow/Panels.h"
#include "platform/core/Ref.h"

namespace botyard {

class PanelManager;

class PanelSwitch {
 public:
  // Starts the manager's timed routine that shows or hides `panel` after `delay` seconds of game time (a
  // delay of 0 still waits a frame).
  virtual void ChangeState(Panels panel, bool state, float delay) = 0;
  // The manager itself, for those above the flow that know it (GameManager::panelManager).
  virtual Ref<PanelManager> Manager() const = 0;

 protected:
  ~PanelSwitch() = default;
};

}  // namespace botyard
