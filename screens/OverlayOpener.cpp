/*
 * Searches the scene's overlays, inactive ones included, and opens the first whose object name
 * matches; without a match nothing happens.
 */
#include "screens/OverlayOpener.h"

#include "platform/core/Reflect.h"
#include "screens/Overlay.h"

namespace botyard {

BOTYARD_COMPONENT(OverlayOpener) {
  t.Field("overlay", &OverlayOpener::overlay);
  t.Action("Open", &OverlayOpener::Open);
}

void OverlayOpener::Open() {
  for (Overlay* o : Engine::FindObjectsOfType<Overlay>(true))
    if (o->gameObject()->name == overlay) {
      o->Open();
      return;
    }
}

}  // namespace botyard
