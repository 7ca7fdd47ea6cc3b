#pragma once
// The stars a won level earned, from the health its towers still have: three at full health, two above
// half, one otherwise. The earned stars are switched on in order; their authored pop-ins, each starting a
// little later than the one before, bring them in one after another over empty sockets.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace botyard {

class StarRating : public Component {
 public:
  // The earned look of each star, inactive as authored, in the order they are earned.
  std::vector<Ref<SceneObject>> stars;

  void OnEnable() override;
  int Earned() const { return earned_; }
  // For a fraction of health left (0 … 1).
  static int StarsFor(float healthLeft);

 private:
  int earned_ = 0;
};

}  // namespace botyard
