#pragma once
// Shows and hides the five full-screen panels, always through a timed routine.
#include "flow/PanelSwitch.h"
#include "platform/core/Component.h"

namespace botyard {

class PanelManager : public Component, public PanelSwitch {
 public:
  Ref<SceneObject> homePanel;
  Ref<SceneObject> hudPanel;
  Ref<SceneObject> levelCompletePanel;
  Ref<SceneObject> gameOverPanel;
  Ref<SceneObject> chestPanel;

  // Starts _ChangeState on this manager and returns at once.
  void ChangeState(Panels panel, bool state, float delay) override;
  Ref<PanelManager> Manager() const override { return this; }
  // Waits `delay` seconds of game time (a delay of 0 still waits a frame), then shows or hides the panel.
  Routine _ChangeState(Ref<SceneObject> panel, bool state, float delay);
  // Null for a value outside the five panels.
  SceneObject* FindPanel(Panels panel) const;
};

}  // namespace botyard
