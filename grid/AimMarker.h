#include "platform/core/Component.h"
#pragma once
// While the player aims (finger down, hook at rest), rings mark the robots the hook would catch if it were
// thrown now: along the line of the throw, the first robot, then those of its colour behind it until one of
// another colour, three at the most and no more than the factory has free tiles for.
#include <vector>

#include <glm/glm.hpp>


namespace botyard {

class AimMarker : public Component {
 public:
  std::vector<Ref<SceneObject>> marks;  // one ring per robot that can be marked, hidden when unused
  float width = 1.0f;                   // half-width of the hook's path: its own radius and a robot's

  void LateUpdate() override;
  // The robots a throw along the hook's line would take now, nearest first.
  std::vector<SceneObject*> WouldCatch() const;

 private:
  void Hide();
};

}  // namespace botyard
