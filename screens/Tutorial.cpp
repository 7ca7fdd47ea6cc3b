/*
 * On enable it either switches its own object off or subscribes to the moment feed, whose first
 * catch stores the done flag and switches the object off; disabling drops the subscription.
 */
#include "screens/Tutorial.h"

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"

namespace botyard {

BOTYARD_COMPONENT(Tutorial) {}

bool Tutorial::Done() { return Settings::GetInt(kDoneKey, 0) == 1; }

void Tutorial::OnEnable() {
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  // A missing manager counts as not being on the first level.
  if (Done() || !lm || lm->GetLevel() != 1) {
    gameObject()->SetActive(false);
    return;
  }
  moments = Feedback::OnMoment.Subscribe([this](Moment m) {
    if (m != Moment::Catch) return;
    Settings::SetInt(kDoneKey, 1);
    gameObject()->SetActive(false);
  });
}

void Tutorial::OnDisable() { moments.Reset(); }

}  // namespace botyard
