#include "screens/StarRating.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "screens/HealthPips.h"

namespace botyard {

namespace {
// Health comes in halves, so a level that took no hit reads exactly 1; the margin only absorbs rounding.
constexpr float kFull = 1.0f - 1e-4f;
constexpr float kHalf = 0.5f;
}  // namespace

BOTYARD_COMPONENT(StarRating) { t.Field("stars", &StarRating::stars); }

int StarRating::StarsFor(float healthLeft) {
  if (healthLeft >= kFull) return 3;
  if (healthLeft > kHalf) return 2;
  return 1;
}

void StarRating::OnEnable() {
  earned_ = StarsFor(HealthPips::SceneHealthLeft());
  for (size_t i = 0; i < stars.size(); ++i)
    if (SceneObject* s = stars[i].Get()) s->SetActive(int(i) < earned_);
}

}  // namespace botyard
