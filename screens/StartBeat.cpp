/*
 * Shows up to two authored objects for a set time at the start of play: OnEnable subscribes to the
 * announced first release, and Begin starts a separate Show routine for each object due, so the
 * two can overlap.
 */
#include "screens/StartBeat.h"

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/Reflect.h"

namespace botyard {

BOTYARD_COMPONENT(StartBeat) {
  t.Field("go", &StartBeat::go);
  t.Field("banner", &StartBeat::banner);
  t.Field("goLength", &StartBeat::goLength);
  t.Field("bannerLength", &StartBeat::bannerLength);
}

void StartBeat::OnEnable() {
  waves = GameManager::FirstReleaseIn.Subscribe([this](float seconds) { Begin(seconds); });
}

void StartBeat::OnDisable() { waves.Reset(); }

void StartBeat::Begin(float toFirstRelease) {
  if (begun) return;
  begun = true;
  GameManager* gm = GameManager::Instance();
  LevelManager* lm = gm ? gm->levelManager.Get() : nullptr;
  if (lm && lm->IsBonusLevel()) StartRoutine(Show(banner, 0.0f, bannerLength));
  // With 3 s to the release and goLength 1, the beat waits 2 s and lasts 1 s; with 0.4 s it starts
  // at once and lasts 0.4 s.
  const float length = std::clamp(goLength, 0.0f, toFirstRelease);
  StartRoutine(Show(go, toFirstRelease - length, length));
}

Routine StartBeat::Show(Ref<SceneObject> object, float after, float length) {
  co_await Wait(after);
  if (SceneObject* o = object.Get()) o->SetActive(true);
  co_await Wait(length);
  if (SceneObject* o = object.Get()) o->SetActive(false);
}

}  // namespace botyard
