#pragma once
// A small overlay where the player picks among their skins and buys the others (one SkinCard each). Opened
// from the home, level-complete and chest-room screens; it shows the stored coin total.
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/ui/UiText.h"

namespace botyard {

class SkinsPanel : public Component {
 public:
  Ref<UiText> coinText;

  void OnEnable() override;
  void OnDisable() override;
  void Open();
  void Close();

 private:
  void Refresh();
  Subscription coins;
};

}  // namespace botyard
