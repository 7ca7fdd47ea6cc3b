#pragma once
// The chest room's "three more keys" control: the first grant of a visit is free, each one after that costs
// `price` coins from the stored total. The control is locked while the player cannot pay.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiText.h"

namespace botyard {

class ChestPanel;

class KeyOffer : public Component {
 public:
  Ref<ChestPanel> chestPanel;
  Ref<UiText> label;
  int32_t price = 100;
  int32_t freeGrants = 1;  // per visit: the room is rebuilt by every reload

  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  bool CanGrant() const;
  // The control's action: pays if it must, then grants the keys.
  void Buy();

 private:
  Subscription coins;
};

}  // namespace botyard
