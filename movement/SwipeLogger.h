#pragma once
// A diagnostic listener: one log line for every swipe. It listens from its creation until it is first
// disabled, and does not listen again when re-enabled.
#include "movement/SwipeData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace botyard {

class SwipeLogger : public Component {
 public:
  void OnCreate() override;
  void OnDisable() override;

  void SwipeDetect(SwipeData data);

 private:
  Subscription subscription;
};

}  // namespace botyard
