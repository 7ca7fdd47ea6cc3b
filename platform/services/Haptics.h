#pragma once
// Haptic feedback: whether the device supports it, and playing a preset. The backend is chosen by the front
// end: headless runs record every impulse (and write it to the trace); the desktop uses gamepad rumble when a
// rumble-capable controller is attached and is otherwise unsupported.
#include <functional>
#include <string>
#include <vector>

namespace botyard {

enum class HapticPreset { LightImpact, MediumImpact, HeavyImpact, Failure, Success };
const char* HapticPresetName(HapticPreset p);

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual bool Supported() const = 0;
  virtual void Play(HapticPreset preset) = 0;
};

// Records impulses; supported unless told otherwise.
class RecordingHaptics : public HapticsBackend {
 public:
  explicit RecordingHaptics(bool supported = true) : supported_(supported) {}
  bool Supported() const override { return supported_; }
  void Play(HapticPreset preset) override;
  std::vector<HapticPreset> played;

 private:
  bool supported_;
};

class Haptics {
 public:
  // The player's vibration switch in the settings store (default on).
  static constexpr const char* kVibrationKey = "VibrationOn";

  static bool IsSupported();
  // Plays one preset (nothing when unsupported or switched off); every impulse is also written to the trace.
  static void Play(HapticPreset preset);
  // The backend in use; the default is an unsupported device. Not owned.
  static void SetBackend(HapticsBackend* backend);
  static HapticsBackend* Backend();
};

}  // namespace botyard
