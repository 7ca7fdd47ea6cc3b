#include "screens/PanelManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(PanelManager) {
  t.Field("homePanel", &PanelManager::homePanel);
  t.Field("hudPanel", &PanelManager::hudPanel);
  t.Field("levelCompletePanel", &PanelManager::levelCompletePanel);
  t.Field("gameOverPanel", &PanelManager::gameOverPanel);
  t.Field("chestPanel", &PanelManager::chestPanel);
}

SceneObject* PanelManager::FindPanel(Panels panel) const {
  switch (panel) {
    case Panels::HomePanel: return homePanel.Get();
    case Panels::HUDPanel: return hudPanel.Get();
    case Panels::LevelCompletePanel: return levelCompletePanel.Get();
    case Panels::GameOverPanel: return gameOverPanel.Get();
    case Panels::ChestPanel: return chestPanel.Get();
  }
  return nullptr;
}

void PanelManager::ChangeState(Panels panel, bool state, float delay) {
  // An unknown panel changes nothing, so no routine is started for it.
  SceneObject* target = FindPanel(panel);
  if (!target) return;
  StartRoutine(_ChangeState(Ref<SceneObject>(target), state, delay));
}

Routine PanelManager::_ChangeState(Ref<SceneObject> panel, bool state, float delay) {
  // Always suspends, so the panel never changes inside the call that asked for it.
  co_await Wait(delay);
  if (SceneObject* p = panel.Get()) {
    if (p->activeSelf() != state) p->SetActive(state);
  }
}

}  // namespace botyard
