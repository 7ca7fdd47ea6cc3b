#pragma once
// A play-field object that pays one coin each time it is enabled: it sends a gem from its place on the
// screen to the HUD's coin counter, and the gem counts the coin when it arrives.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace botyard {

class Coin : public Component {
 public:
  Template uiGem;  // the UI gem, carrying Gem; one clone per enable

  void OnEnable() override;
  void SpawnCoin(const glm::vec3& p);
  // The UI position (relative to the centre of the screen UI) of a world point, z = 0.
  static glm::vec3 ScreenPos(const glm::vec3& worldPos);
};

}  // namespace botyard
