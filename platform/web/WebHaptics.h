#pragma once
// Haptics through the browser's vibration API (navigator.vibrate): supported where the browser has it
// (Android browsers; not desktop browsers, nor Safari on iOS).
#include "platform/services/Haptics.h"

namespace botyard {

class WebHaptics : public HapticsBackend {
 public:
  WebHaptics();
  bool Supported() const override { return supported_; }
  void Play(HapticPreset preset) override;

 private:
  bool supported_ = false;
};

}  // namespace botyard
