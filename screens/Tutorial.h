#pragma once
// The first-time tutorial: on the first level, an animated hand shows the drag and the release until the
// player's first catch; then it is done for good (the stored "TutorialDone") and never shows again.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace botyard {

class Tutorial : public Component {
 public:
  static constexpr const char* kDoneKey = "TutorialDone";

  void OnEnable() override;
  void OnDisable() override;
  static bool Done();

 private:
  Subscription moments;
};

}  // namespace botyard
