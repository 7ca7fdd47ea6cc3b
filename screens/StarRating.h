#pragma once
// The stars a won level earned, from the health its towers still have: three at full health, two above
// half, one otherwise. The earned stars are switched on in order; their authored pop-ins, each starting a
// little later than the one before, bring them in one after another over empty sockets.
//
// The stars are recorded as the level's best (StarBook); stars above its best before pay their coins at
// once, shown on `reward` ("2 NEW STARS" and "+20"), which stays hidden when nothing is new.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiText.h"

namespace botyard {

class StarRating : public Component {
 public:
  // The earned look of each star, inactive as authored, in the order they are earned.
  std::vector<Ref<SceneObject>> stars;
  Ref<SceneObject> reward;  // inactive as authored
  Ref<UiText> rewardText;
  Ref<UiText> rewardCoins;

  void OnEnable() override;
  void OnDisable() override;
  int Earned() const { return earned_; }
  int NewStars() const { return newStars_; }
  // For a fraction of health left (0 … 1).
  static int StarsFor(float healthLeft);
  // Rates the level and records its stars, paying the new ones; once per won level. The panel calls it as it
  // opens, before it writes the coin total; showing the stars calls it too.
  void Record();

 private:
  int earned_ = 0;
  int newStars_ = 0;
  bool recorded_ = false;  // one record per won level, however often the title is shown
  Subscription relabel_;   // "2 NEW STARS!" in a language chosen while the panel is up
  void ShowNewStars();
};

}  // namespace botyard
