#pragma once
// Shows and hides the five full-screen panels, always through a timed routine.
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"

namespace botyard {

enum class Panels : int32_t { HomePanel = 0, HUDPanel = 1, LevelCompletePanel = 2, GameOverPanel = 3, ChestPanel = 4 };
BOTYARD_ENUM_NAMES(Panels, "HomePanel", "HUDPanel", "LevelCompletePanel", "GameOverPanel", "ChestPanel");

class PanelManager : public Component {
 public:
  Ref<SceneObject> homePanel;
  Ref<SceneObject> hudPanel;
  Ref<SceneObject> levelCompletePanel;
  Ref<SceneObject> gameOverPanel;
  Ref<SceneObject> chestPanel;

  // Starts _ChangeState on this manager and returns at once.
  void ChangeState(Panels panel, bool state, float delay);
  // Waits `delay` seconds of game time (a delay of 0 still waits a frame), then shows or hides the panel.
  Routine _ChangeState(Ref<SceneObject> panel, bool state, float delay);
  // Null for a value outside the five panels.
  SceneObject* FindPanel(Panels panel) const;
};

}  // namespace botyard
