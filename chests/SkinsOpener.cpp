/*
 * Searches for the panel at each tap instead of holding a reference; when none is found, nothing
 * happens.
 */
#include "chests/SkinsOpener.h"

#include "chests/SkinsPanel.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(SkinsOpener) { t.Action("Open", &SkinsOpener::Open); }

void SkinsOpener::Open() {
  std::vector<SkinsPanel*> panels = Engine::FindObjectsOfType<SkinsPanel>(true);
  if (!panels.empty()) panels.front()->Open();
}

}  // namespace botyard
