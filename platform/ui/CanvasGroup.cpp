/*
 * Folds the enabled groups from an object up to its root into one value, multiplying alphas and
 * and-ing the interactable flags. Each call walks the parent links afresh and caches nothing. A
 * null object or a chain without groups gives 1 and true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"

namespace botyard {

BOTYARD_COMPONENT(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

namespace {
template <class F>
void ForEachGroupUp(const SceneObject* object, F&& f) {
  for (const SceneObject* o = object; o; o = o->Parent())
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled()) f(*g);
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject* object) {
  float a = 1.0f;
  // Groups of 0.5 and 0.8 on the chain give 0.4.
  ForEachGroupUp(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject* object) {
  bool on = true;
  ForEachGroupUp(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

}  // namespace botyard
