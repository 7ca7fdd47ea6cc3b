#pragma once
// The home screen before a level: its title and play control appear one after the other, and the play
// control starts the level.
#include "platform/core/Engine.h"

namespace botyard {

class HomePanel : public Component {
 public:
  Ref<SceneObject> title;   // inactive as authored; shown 0.4 s after the panel
  Ref<SceneObject> button;  // the play control; inactive as authored, shown 0.8 s after the panel

  void OnEnable() override;
  Routine WaitAndEnable(float delay, Ref<SceneObject> object);
  // The play control's action: fade out, start play at once, swap to the HUD 1 s later.
  void Play();
};

}  // namespace botyard
