#pragma once
// The loading scene's loader: starts the publisher SDK, loads the next scene in build order in the
// background while the bar fills, and lets it replace the loading scene once the load has come as far as it
// can without activation (0.9) and the SDK has reported ready.
//
// An SDK that never reports ready (offline, say) must not keep the player on the loading screen: once the
// load has reached 0.9 the loader waits at most the setting "SdkWaitSeconds" (default 5 s of game time) for
// it, then starts the game anyway and logs an error. A negative "SdkWaitSeconds" waits for the SDK forever.
#include "platform/core/Component.h"
#include "platform/ui/UiImage.h"

namespace botyard {

class SceneLoader : public Component {
 public:
  static constexpr const char* kSdkWaitKey = "SdkWaitSeconds";
  static constexpr int kDefaultSdkWaitSeconds = 5;

  Ref<UiImage> loadingSlider;  // the loading bar; its fill amount shows the progress

  void OnCreate() override;
  void Start() override;

  // The SDK's ready callback.
  void OnQuillmoorReady();
  Routine StartLoad();

  bool ReadySDK() const { return readySDK; }

 private:
  bool readySDK = false;
};

}  // namespace botyard
