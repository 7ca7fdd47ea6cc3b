/*
 * Compares the button's interactable flag with the look last applied, once per late update, and
 * acts only when they differ. Locking records colours and running animations before changing them;
 * unlocking plays those records back and empties them.
 */
#include "screens/LockedLook.h"

#include "platform/animation/AnimationController.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

namespace {
glm::vec4 Grey(const glm::vec4& c, const glm::vec4& tint) {
  // Weighted towards green, as the eye is: pure green gives 0.587, which the default tint turns
  // into about (0.47, 0.47, 0.48).
  const float brightness = glm::dot(glm::vec3(c), glm::vec3(0.299f, 0.587f, 0.114f));
  return glm::vec4(glm::vec3(brightness) * glm::vec3(tint), c.w * tint.w);
}
}  // namespace

BOTYARD_COMPONENT(LockedLook) { t.Field("tint", &LockedLook::tint); }

void LockedLook::LateUpdate() {
  const UiButton* button = GetComponent<UiButton>();
  // An object without a button counts as unlocked.
  const bool locked = button && !button->interactable;
  // Applying the lock twice in a row would save the grey as the original colour.
  if (locked != locked_) Apply(locked);
}

void LockedLook::Apply(bool locked) {
  locked_ = locked;
  if (locked) {
    saved_.clear();
    std::vector<UiImage*> images;
    gameObject()->GetComponentsInChildren<UiImage>(images, true);
    for (UiImage* i : images) {
      saved_.push_back({i, {}, i->color, {}});
      i->color = Grey(i->color, tint);
    }
    std::vector<UiText*> texts;
    gameObject()->GetComponentsInChildren<UiText>(texts, true);
    for (UiText* t : texts) {
      saved_.push_back({{}, t, t->color, t->outlineColor});
      t->color = Grey(t->color, tint);
      t->outlineColor = Grey(t->outlineColor, tint);
    }
    stopped_.clear();
    std::vector<AnimationController*> animations;
    gameObject()->GetComponentsInChildren<AnimationController>(animations, true);
    for (AnimationController* a : animations)
      if (a->enabled()) {
        // Only animations that were running are recorded, so one already disabled stays disabled
        // after unlocking.
        a->SetEnabled(false);
        stopped_.push_back(a);
      }
    return;
  }
  // Each entry fills either image or text. Colours set by others during the lock are overwritten
  // here.
  for (const Saved& s : saved_) {
    if (UiImage* i = s.image.Get()) i->color = s.color;
    if (UiText* t = s.text.Get()) {
      t->color = s.color;
      t->outlineColor = s.outline;
    }
  }
  saved_.clear();
  for (auto& a : stopped_)
    if (AnimationController* c = a.Get()) c->SetEnabled(true);
  stopped_.clear();
}

}  // namespace botyard
