#pragma once
// The skins overlay, where the player picks among their skins and buys the others (one SkinCard each). It
// shows the stored coin total; its object's Overlay opens and closes it.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiText.h"

namespace botyard {

class SkinsPanel : public Component {
 public:
  Ref<UiText> coinText;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
  Subscription coins;
};

}  // namespace botyard
