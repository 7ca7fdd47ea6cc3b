#include "platform/core/Component.h"
#pragma once
// A warning on the screen while the factory has one free tile left during a level: the next robot of a
// colour without a match waiting fills it and loses the level.

namespace botyard {

class FactoryWarning : public Component {
 public:
  Ref<SceneObject> warning;  // shown while it applies; its own animation makes it blink

  void Update() override;
};

}  // namespace botyard
