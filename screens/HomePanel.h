#pragma once
// The home screen before a level: its title and play control appear one after the other, and the play
// control starts the level. It also shows the number of the level the play control starts and the coin
// total, kept current while the panel is up (a skin bought from here spends coins).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiText.h"

namespace botyard {

class HomePanel : public Component {
 public:
  Ref<SceneObject> title;   // inactive as authored; shown 0.4 s after the panel
  Ref<SceneObject> button;  // the play control; inactive as authored, shown 0.8 s after the panel
  Ref<UiText> levelText;    // may be left empty
  Ref<UiText> coinText;     // may be left empty

  void OnEnable() override;
  void OnDisable() override;
  Routine WaitAndEnable(float delay, Ref<SceneObject> object);
  // The play control's action: fade out, start play at once, swap to the HUD 1 s later.
  void Play();

 private:
  void ShowNumbers();

  Subscription coinSubscription_;  // exists exactly while the panel is shown
};

}  // namespace botyard
