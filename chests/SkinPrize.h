#pragma once
// What the best prize gives: the next skin the player does not own, shown with its play control and coin;
// once every skin is owned, a jackpot of coins that bursts to the room's counter like a normal prize.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

class SkinPrize : public Component {
 public:
  Ref<UiText> title;
  Ref<UiText> caption;
  Ref<UiImage> playPreview;
  Ref<UiImage> coinPreview;
  Ref<SceneObject> skinShow;     // shown when a skin is won
  Ref<SceneObject> jackpotShow;  // shown when the jackpot is won
  int32_t jackpot = 300;
  int32_t wonSkin = -1;  // the skin this prize unlocked, or -1

  // Runs when the chest reveals the prize.
  void Start() override;
};

}  // namespace botyard
