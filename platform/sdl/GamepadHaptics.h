#pragma once
// Haptics on the desktop: rumble of the first rumble-capable game controller. With none attached the device
// reports itself unsupported, so the game plays nothing.
#include "platform/services/Haptics.h"

struct _SDL_GameController;

namespace botyard {

class GamepadHaptics : public HapticsBackend {
 public:
  GamepadHaptics();
  ~GamepadHaptics() override;
  // Looks for a controller again (call when SDL reports one added or removed).
  void Rescan();
  bool Supported() const override;
  void Play(HapticPreset preset) override;

 private:
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace botyard
