/*
 * Shows one control scheme as a button: a tap stores it through ControlScheme, whose change event
 * then recolours the frame of each option that is subscribed.
 */
#include "movement/ControlSchemeOption.h"

#include "platform/core/Reflect.h"

namespace botyard {

namespace {
constexpr glm::vec4 kChosen{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kOther{0.4f, 0.43f, 0.55f, 1.0f};
}  // namespace

BOTYARD_COMPONENT(ControlSchemeOption) {
  t.Field("scheme", &ControlSchemeOption::scheme);
  t.Field("frame", &ControlSchemeOption::frame);
  t.Action("Choose", &ControlSchemeOption::Choose);
}

void ControlSchemeOption::OnEnable() {
  changes = ControlScheme::OnChange.Subscribe([this] { Refresh(); });
  // The choice may have changed while this option was unsubscribed, so the colour is read afresh.
  Refresh();
}

void ControlSchemeOption::OnDisable() { changes.Reset(); }

void ControlSchemeOption::Choose() { ControlScheme::Choose(scheme); }

void ControlSchemeOption::Refresh() {
  if (UiImage* f = frame.Get()) f->color = ControlScheme::Current() == scheme ? kChosen : kOther;
}

}  // namespace botyard
