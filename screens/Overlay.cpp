/*
 * Shows and hides a screen by switching its own object on and off.
 */
#include "screens/Overlay.h"

#include "platform/core/Engine.h"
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

bool Overlay::OpenByName(const std::string& name) {
  // The true takes in objects switched off, as a closed overlay is; where two share a name, the
  // first found opens.
  for (Overlay* o : Engine::FindObjectsOfType<Overlay>(true))
    if (o->gameObject()->name == name) {
      o->Open();
      return true;
    }
  return false;
}

}  // namespace botyard
