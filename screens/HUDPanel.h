#pragma once
// The in-game overlay: the coin total, the current and next level numbers (on a bonus level, a bonus mark
// and the regular level that follows), and a tip that goes at the first touch of play. Each showing tells the publisher SDK that a level started.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiText.h"

namespace botyard {

class HUDPanel : public Component {
 public:
  Ref<UiText> coinText;
  Ref<UiText> currentLevelText;
  Ref<UiText> nextLevelText;
  Ref<SceneObject> tip;  // hint shown until the first touch of the level
  // A bonus level is named as one: the caption says so and the current level's place holds a mark instead
  // of the number of the regular level that comes after it.
  Ref<UiText> captionText;  // may be left empty
  std::string levelCaption = "hud.level";  // keys of the string table
  std::string bonusCaption = "hud.bonus";
  std::string bonusMark = "\u2605";  // a star

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Writes the stored coin total; the HUD's handler of the coin event.
  void UpdateCoinText();

  bool HideTip() const { return hideTip; }

 private:
  bool hideTip = false;
  Subscription coinSubscription;  // exists exactly while the HUD is shown
  Subscription relabel_;          // the caption in a language chosen in the pause's settings
  void ShowCaption();
};

}  // namespace botyard
