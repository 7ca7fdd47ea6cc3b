/*
 * Passes the stored name to Overlay::OpenByName and drops its result, so an unmatched name does
 * nothing.
 */
#include "screens/OverlayOpener.h"

#include "platform/core/Reflect.h"
#include "screens/Overlay.h"

namespace botyard {

BOTYARD_COMPONENT(OverlayOpener) {
  t.Field("overlay", &OverlayOpener::overlay);
  t.Action("Open", &OverlayOpener::Open);
}

void OverlayOpener::Open() { Overlay::OpenByName(overlay); }

}  // namespace botyard
