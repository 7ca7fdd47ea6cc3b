#pragma once
// The screen of a lost level: its text at once, the replay control a second later; reports the failed level
// and replays the same level on the control. It also says why the level was lost, as the grid recorded it
// on GameManager. Its SHOW ME control has the expert play the level (see flow/Playback.h); after that demo
// the panel is up again and says how the expert did.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiText.h"

namespace botyard {

class GameOverPanel : public Component {
 public:
  Ref<SceneObject> tryAgainText;  // inactive as authored
  Ref<SceneObject> replayButton;  // inactive as authored, so it cannot be used in the panel's first second
  Ref<SceneObject> showMeButton;  // the expert plays the level; shown with the replay control where it can
  // Keys of the string table.
  std::string demoWonText = "over.demoWon";
  std::string demoLostText = "over.demoLost";
  Ref<UiText> causeText;          // may be left empty
  std::string towerDestroyedText = "over.tower";
  std::string factoryFullText = "over.factory";

  void OnEnable() override;
  Routine WaitAndEnable(float delay, Ref<SceneObject> object);
  // The replay control's action: reloads the game scene; a lost level saved nothing, so it is played again.
  void Replay();
  // The show-me control's action: the expert autoplayer plays the lost level from its start.
  void ShowMe();
  // The cause line: why the level was lost, or after a demo how the expert did.
  void ShowVerdict();
  void OnDisable() override;

 private:
  Subscription relabel_;  // the cause line in a language chosen while the panel is up
};

}  // namespace botyard
