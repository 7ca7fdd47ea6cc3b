#pragma once
// The screen of a won level. On showing it fills in the coin texts, reveals its title, reward display and
// control one after another, reports the completed level and saves the progress. Its control (Earn) pays
// out the level's coins with a burst of flying coins and a count-up of the total, then starts the next
// level. Its WATCH REPLAY control pays them at once and plays the win again first; SHARE copies the win's
// replay link (never in a demo or a replay being watched: only the player's own win is shared).
#include "platform/core/Component.h"
#include "platform/ui/UiText.h"

namespace botyard {

class SpreadCollectable;

class LevelCompletePanel : public Component {
 public:
  Ref<SceneObject> levelCompleteText;  // the title, shown at once
  Ref<SceneObject> replayButton;       // the control that leaves the panel (its button is locked by Earn)
  Ref<SceneObject> levelCollectable;   // the reward display, shown 0.5 s in
  Ref<UiText> totalCoinText;
  Ref<UiText> levelCoinText;           // "+N", the level's coins without the multiplier
  Ref<SpreadCollectable> spreadCollectable;
  Ref<SceneObject> watchButton;        // WATCH REPLAY: shown with the control when this win can be watched
  Ref<SceneObject> shareButton;        // SHARE: shown with the control when the win was recorded
  Ref<SceneObject> shareNotice;        // "LINK COPIED", for a moment after SHARE

  void OnEnable() override;
  Routine WaitAndEnable(float _time, Ref<SceneObject> _object);
  // The control's action: pays out the level's coins, or replays at once when there are none. It locks its
  // control; a second call in the same scene (from a control the lock does not cover) does nothing.
  void Earn();
  Routine SpreadCoins();
  // The count-up of the total by `coin`, then the reload.
  Routine UpdateCoinText(int coin);
  void Replay();
  // The MAP control: the same payout, then the level map instead of the next level.
  void EarnToMap();
  // After the payout: the chest room after a bonus level, else the next level.
  void Leave();
  // The watch control's action: the level's coins are paid at once (nothing is lost by watching), then the
  // win just played is played again from the replay store; the next level follows it.
  void WatchReplay();
  // The share control's action: the win's link to the clipboard (and the log), and the notice.
  void Share();

 private:
  bool earned = false;  // one payout per level
  bool toMap = false;
  int shares = 0;  // the notice goes with the latest SHARE's moment, not an earlier one's
  Routine HideNotice(int share);
};

}  // namespace botyard
