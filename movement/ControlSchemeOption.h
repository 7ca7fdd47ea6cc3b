#pragma once
// One choice of control scheme in the settings: a tap chooses it; its frame shows whether it is the one in
// use.
#include "movement/ControlScheme.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiImage.h"

namespace botyard {

class ControlSchemeOption : public Component {
 public:
  ControlSchemeType scheme = ControlSchemeType::FingerFollow;
  Ref<UiImage> frame;

  void OnEnable() override;
  void OnDisable() override;
  void Choose();
  void Refresh();

 private:
  Subscription changes;
};

}  // namespace botyard
