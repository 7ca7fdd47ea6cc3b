#include "movement/ControlScheme.h"

#include "movement/ControllerFollowFinger.h"
#include "movement/ControllerFollowFingerRotate.h"
#include "movement/ControllerJoystickSmooth.h"
#include "movement/RotateAim.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Settings.h"
#include "platform/ui/OnScreenJoystick.h"

namespace botyard {

BOTYARD_COMPONENT(ControlScheme) {
  t.Field("follow", &ControlScheme::follow);
  t.Field("rotate", &ControlScheme::rotate);
  t.Field("rotateAim", &ControlScheme::rotateAim);
  t.Field("joystick", &ControlScheme::joystick);
  t.Field("rig", &ControlScheme::rig);
}

ControlSchemeType ControlScheme::Current() {
  const int stored = Settings::GetInt(kKey, 0);
  if (stored < 0 || stored >= EnumCount<ControlSchemeType>()) return ControlSchemeType::FingerFollow;
  return ControlSchemeType(stored);
}

void ControlScheme::Choose(ControlSchemeType scheme) {
  Settings::SetInt(kKey, int32_t(scheme));
  if (ControlScheme* live = instance.Get()) live->Apply();
  OnChange.Raise();
}

void ControlScheme::OnCreate() { instance = this; }

// Before the first frame, once every controller of the rig exists.
void ControlScheme::Start() { Apply(); }

void ControlScheme::Apply() {
  const ControlSchemeType scheme = Current();
  if (ControllerFollowFinger* f = follow.Get()) {
    f->SetEnabled(scheme == ControlSchemeType::FingerFollow);
    // The marker the launcher follows means nothing to the other schemes.
    if (SceneObject* marker = f->indicatorChild.Get()) marker->SetActive(scheme == ControlSchemeType::FingerFollow);
  }
  if (ControllerFollowFingerRotate* r = rotate.Get()) r->SetEnabled(scheme == ControlSchemeType::FingerRotate);
  if (RotateAim* a = rotateAim.Get()) a->SetEnabled(scheme == ControlSchemeType::FingerRotate);
  // The stick is shown only when it steers; it lives on the screen, wherever the scene put it.
  // The stick is shown only when it steers (and only with the screen it sits on, the HUD).
  const std::vector<OnScreenJoystick*> sticks = Engine::FindObjectsOfType<OnScreenJoystick>(true);
  for (OnScreenJoystick* stick : sticks) stick->gameObject()->SetActive(scheme == ControlSchemeType::Joystick);
  if (ControllerJoystickSmooth* j = joystick.Get()) {
    j->SetEnabled(scheme == ControlSchemeType::Joystick);
    if (!sticks.empty()) j->joystick = sticks.front();
  }
  // A new scheme starts from a launcher facing straight ahead.
  if (SceneObject* r = rig.Get()) r->transform.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace botyard
