#pragma once
// A button: a pointer press and release on the topmost interactable button under the pointer runs the actions
// bound to it in content:
//   {"type": "UiButton", "onClick": [{"target": "/Managers", "component": "GameManager", "action": "Replay"},
//                                    {"target": "..", "component": "ChestPanel", "action": "ChooseChest", "argument": 2}]}
// "target" is an object path resolved like other references; "argument" is optional. The component is found
// on the target by its content type name, or by a type derived from it; the action is looked up on the
// component's own type and its bases.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace botyard {

struct ComponentType;
struct ActionInfo;

struct ButtonBinding {
  Ref<SceneObject> target;
  std::string component;
  std::string action;
  nlohmann::json argument;
};

// Bindings are read from {"target", "component", "action", "argument"}; unknown types and actions are
// content errors at load time, so a broken button shows up in the content check rather than on a tap.
template <>
struct FieldCodec<ButtonBinding> {
  static void Read(ButtonBinding& out, const json& j, LoadContext& ctx);
  static json Write(const ButtonBinding& b);
  static std::string Name() { return "ButtonBinding {target, component, action, argument}"; }
};

class UiButton : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  std::string sound = "button";  // played on a click (content/sounds); "" for none
  // Scale while pressed, for feedback.
  float pressedScale = 0.94f;

  void OnDisable() override;

  // Runs every binding, in order, whatever the interactable flag says (the canvas checks it before a click).
  // Bindings whose target, component or action is missing are reported and skipped.
  void Click();
  bool IsPressed() const { return pressed_; }
  // Pressing scales the object by pressedScale; releasing undoes exactly that, so a scale that an animation
  // set meanwhile survives.
  void SetPressed(bool p);

  // The component on `object` of this type, or of a type derived from it; null when none.
  static Component* FindBoundComponent(SceneObject* object, const ComponentType* type);

 private:
  bool pressed_ = false;
};

}  // namespace botyard
