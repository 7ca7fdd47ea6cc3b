/*
 * Plays haptic presets as rumble on one SDL game controller. Rescan chooses and opens it, and
 * Supported and Play work on that handle, which is null when nothing suitable was found. The
 * constructor starts SDL's controller subsystem before the first scan.
 */
#include "platform/sdl/GamepadHaptics.h"

#include <SDL.h>

namespace botyard {

GamepadHaptics::GamepadHaptics() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  Rescan();
}

GamepadHaptics::~GamepadHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
}

void GamepadHaptics::Rescan() {
  // A controller still attached is kept, so plugging in a second one does not take over.
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    // Rumble can only be asked of an opened controller, so unsuitable ones are opened and closed
    // again.
    if (SDL_GameControllerHasRumble(c)) {
      controller_ = c;
      return;
    }
    SDL_GameControllerClose(c);
  }
}

bool GamepadHaptics::Supported() const { return controller_ != nullptr && SDL_GameControllerGetAttached(controller_); }

void GamepadHaptics::Play(HapticPreset preset) {
  if (!Supported()) return;
  // (low-frequency motor, high-frequency motor, milliseconds) per preset.
  Uint16 low = 0, high = 0;
  Uint32 ms = 0;
  switch (preset) {
    case HapticPreset::LightImpact: low = 0x2000; high = 0x4000; ms = 40; break;
    case HapticPreset::MediumImpact: low = 0x5000; high = 0x7000; ms = 60; break;
    case HapticPreset::HeavyImpact: low = 0xC000; high = 0xA000; ms = 90; break;
    case HapticPreset::Failure: low = 0xFFFF; high = 0x3000; ms = 250; break;
    case HapticPreset::Success: low = 0x3000; high = 0xB000; ms = 150; break;
  }
  // A new call replaces any rumble still running.
  SDL_GameControllerRumble(controller_, low, high, ms);
}

}  // namespace botyard
