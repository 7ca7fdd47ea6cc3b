#pragma once
// One skin in the skins panel: its name, its play control and coin, and what a tap does — use it when the
// player owns it, buy it for `price` coins when they can pay, else say how many coins it takes.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace botyard {

class SkinCard : public Component {
 public:
  int32_t index = 0;
  int32_t price = 250;
  Ref<UiText> nameText;
  Ref<UiText> statusText;
  Ref<UiImage> playPreview;
  Ref<UiImage> coinPreview;
  Ref<UiImage> frame;  // gold around the skin in use

  void OnEnable() override;
  void OnDisable() override;
  void Refresh();
  // The card's action.
  void Choose();

 private:
  Subscription skinChanges;
  Subscription coinChanges;
  bool short_ = false;  // the last tap could not pay
};

}  // namespace botyard
