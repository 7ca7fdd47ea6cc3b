#include "screens/PanelManager.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(PanelManager) {}

// Placeholder bodies so the tree links; the behaviour follows.
void PanelManager::ChangeState(Panels, bool, float) {}
Routine PanelManager::_ChangeState(Ref<SceneObject>, bool, float) { co_return; }
SceneObject* PanelManager::FindPanel(Panels) const { return nullptr; }

}  // namespace botyard
