#pragma once
// One copy of the game keeps the player's progress: where another copy has it (a second tab, a second window
// on one data folder), this one shows `screen` over everything, "Botyard is open in another tab", and stores
// nothing. PLAY HERE takes the game over: the other copy stops storing and shows the same screen, this one
// reads the stored progress again and goes on from it (the scene reloaded). A level in play when the game is
// taken away pauses behind the screen.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace botyard {

class UiText;

class OpenElsewhere : public Component {
 public:
  Ref<SceneObject> screen;  // the cover, shown exactly while another copy keeps the progress
  Ref<UiText> title;
  Ref<UiText> line;
  // On the desktop the other copy is a window (and it gives the game up only when it ends).
  std::string windowTitle = "tab.windowTitle";  // keys of the string table
  std::string waitingLine = "tab.waiting";
  std::string windowWaitingLine = "tab.windowWaiting";
  bool waiting = false;  // PLAY HERE pressed, the game not here yet

  void OnEnable() override;
  void Update() override;

  // PLAY HERE.
  void PlayHere();

 private:
  void Follow();
};

}  // namespace botyard
