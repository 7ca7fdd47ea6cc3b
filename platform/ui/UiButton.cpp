/*
 * Reads button bindings from content, runs them on a click and scales the button while it is
 * pressed. Names are checked at load, but a binding stores only names and an object reference, so
 * Click looks up the component and action again each time. Both stages share FindBoundComponent.
 */
#include "platform/ui/UiButton.h"

#include "platform/services/Sound.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"

namespace botyard {

BOTYARD_COMPONENT(UiButton) {
  t.Field("interactable", &UiButton::interactable);
  t.Field("onClick", &UiButton::onClick);
  t.Field("sound", &UiButton::sound);
  t.Field("pressedScale", &UiButton::pressedScale);
}

void FieldCodec<ButtonBinding>::Read(ButtonBinding& out, const json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error("a button binding is an object {\"target\", \"component\", \"action\", \"argument\"}");
    return;
  }
  // An unknown key is reported but does not stop the reading. "comment" is accepted and not
  // stored.
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "component" && key != "action" && key != "argument" && key != "comment")
      ctx.Error("unknown key \"" + key + "\" in a button binding");
  if (!j.contains("component") || !j["component"].is_string() || !j.contains("action") || !j["action"].is_string()) {
    ctx.Error("a button binding needs \"component\" and \"action\" names");
    return;
  }
  out.component = j["component"].get<std::string>();
  out.action = j["action"].get<std::string>();
  out.argument = j.contains("argument") ? j["argument"] : json();
  // An unknown type or action is reported, yet the names stay in the binding and the target is
  // still read.
  const ComponentType* type = TypeTable::Get().Find(out.component);
  if (!type) ctx.Error("button binding: unknown component type \"" + out.component + "\"");
  else if (!type->FindAction(out.action))
    ctx.Error("button binding: " + out.component + " has no action \"" + out.action + "\"");

  if (!j.contains("target") || !j["target"].is_string()) {
    ctx.Error("a button binding needs a \"target\" object path");
    return;
  }
  // The callback writes through this pointer later, so the binding must stay at the same address
  // until deferred references are resolved.
  Ref<SceneObject>* target = &out.target;
  std::string component = out.component;
  ctx.DeferReference(j["target"].get<std::string>(), [target, type, component](SceneObject* o, LoadContext& c) {
    *target = Ref<SceneObject>(o);
    if (type && !UiButton::FindBoundComponent(o, type))
      c.Error("button binding: object \"" + o->Path() + "\" has no " + component);
  });
}

json FieldCodec<ButtonBinding>::Write(const ButtonBinding& b) {
  json j = {{"target", FieldCodec<Ref<SceneObject>>::Write(b.target)}, {"component", b.component}, {"action", b.action}};
  // Read turns a missing argument into null, so leaving null out here reads back the same.
  if (!b.argument.is_null()) j["argument"] = b.argument;
  return j;
}

// Climbs from each component's own type through its bases, so a binding that names a base type
// matches a derived component. The first match in component order wins.
Component* UiButton::FindBoundComponent(SceneObject* object, const ComponentType* type) {
  if (!object || !type) return nullptr;
  for (Component* c : object->GetComponents<Component>())  // skips components already destroyed
    for (const ComponentType* t = c->Type(); t; t = t->base)
      if (t == type) return c;
  return nullptr;
}

void UiButton::Click() {
  const std::string where = gameObject() ? gameObject()->Path() : std::string("?");
  // In the trace whatever the sound settings are, so that a scripted run can tell which control took a tap.
  Trace::Write("button", {{"object", where}});
  Sound::Play(sound);
  // An action may rewrite this button's bindings (or clone a panel that does); run the list as it was.
  const std::vector<ButtonBinding> bindings = onClick;
  // Each binding is resolved just before it runs, so it sees what earlier actions changed. The
  // loop works on locals only and does not touch this button's members.
  for (const ButtonBinding& b : bindings) {
    const std::string what = b.component + "." + b.action;
    SceneObject* target = b.target.Get();
    if (!target) {
      Log::Error("ui: button " + where + ": the target of " + what + " is missing");
      continue;
    }
    const ComponentType* type = TypeTable::Get().Find(b.component);
    Component* c = FindBoundComponent(target, type);
    if (!c) {
      Log::Error("ui: button " + where + ": " + target->Path() + " has no " + b.component);
      continue;
    }
    // Looks from the component's actual type rather than the one named in the binding, so a
    // derived type's actions can be reached.
    const ActionInfo* action = c->Type()->FindAction(b.action);
    if (!action) {
      Log::Error("ui: button " + where + ": " + b.component + " has no action " + b.action);
      continue;
    }
    action->run(c, b.argument);
  }
}

// The early return keeps a repeated press from scaling twice. Scale 1 becomes 0.94 when pressed;
// if something doubles it to 1.88 meanwhile, release gives 2. Release divides by the current
// pressedScale, so that value must not change during a press.
void UiButton::SetPressed(bool p) {
  if (p == pressed_) return;
  pressed_ = p;
  if (pressedScale == 0.0f) return;  // a zero scale could not be undone
  glm::vec3& s = transform().localScale;
  s = p ? s * pressedScale : s / pressedScale;
}

// Undoes the pressed scale, so a button disabled in mid-press does not stay shrunken.
void UiButton::OnDisable() { SetPressed(false); }

}  // namespace botyard
