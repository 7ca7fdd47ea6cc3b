/*
 * Each frame turns the release of the stick or of a finger, as the current control scheme asks,
 * into a Shidelt call on the hook below.
 */
#include "grid/HookTrigger.h"

#include "flow/GameManager.h"
#include "grid/H_hook.h"
#include "movement/ControlScheme.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Canvas.h"

namespace botyard {

BOTYARD_COMPONENT(HookTrigger) {}

void HookTrigger::Update() {
  GameManager* gm = GameManager::Instance();
  const ControlSchemeType scheme = ControlScheme::Current();
  bool thrown = false;
  if (scheme == ControlSchemeType::Joystick) {
    if (!stick)
      if (auto sticks = Engine::FindObjectsOfType<OnScreenJoystick>(true); !sticks.empty()) stick = sticks.front();
    const OnScreenJoystick* s = stick.Get();
    const bool held = s && s->IsDragging();
    // True only in the frame the drag ends: held last frame, not now. A missing stick counts as
    // not held.
    thrown = stickHeld && !held;
    stickHeld = held;
  } else {
    // Otherwise a scheme changed in mid-drag would throw on return to the joystick.
    stickHeld = false;
    // A press on a UI control (the pause button) is the control's, not a throw.
    if (Input::PointerWentDown()) pressOnUi = Canvas::AnyTakesPointerAt(Input::PointerPosition());
    thrown = scheme == ControlSchemeType::FingerRotate && Input::PointerWentUp() && !pressOnUi;
  }
  // Tested after the stick state is updated, so a release outside play is used up, not thrown
  // later.
  if (!thrown || !gm || gm->gameState != GameState::Play) return;
  if (H_hook* hook = gameObject()->GetComponentInChildren<H_hook>()) hook->Shidelt();
}

}  // namespace botyard
