#pragma once
// A button: a pointer press and release on the topmost interactable button under the pointer runs the actions
// bound to it in content:
//   {"type": "UiButton", "onClick": [{"target": "/Managers", "component": "GameManager", "action": "Replay"},
//                                    {"target": "..", "component": "ChestPanel", "action": "ChooseChest", "argument": 2}]}
// "target" is an object path resolved like other references; "argument" is optional.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"

namespace botyard {

struct ComponentType;
struct ActionInfo;

struct ButtonBinding {
  Ref<SceneObject> target;
  std::string component;
  std::string action;
  nlohmann::json argument;
};

class UiButton : public Component {
 public:
  bool interactable = true;
  std::vector<ButtonBinding> onClick;
  // Scale while pressed, for feedback.
  float pressedScale = 0.94f;

  // Runs every binding, in order. Bindings whose target, component or action is missing are reported.
  void Click();
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool p);

 private:
  bool pressed_ = false;
};

}  // namespace botyard
