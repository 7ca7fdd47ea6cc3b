/*
 * Two actions switch the component's own object on and off; no other state is kept or touched.
 */
#include "screens/Overlay.h"

#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(Overlay) {
  t.Action("Open", &Overlay::Open);
  t.Action("Close", &Overlay::Close);
}

void Overlay::Open() {
  if (SceneObject* o = gameObject()) o->SetActive(true);
}

void Overlay::Close() {
  if (SceneObject* o = gameObject()) o->SetActive(false);
}

}  // namespace botyard
