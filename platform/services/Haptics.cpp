/*
 * Routes haptic presets to the backend bound to the current engine run, or to a shared unsupported
 * one when there is none. Play and IsSupported both look the backend up through Backend on each
 * call, so a change made by SetBackend takes effect at the next one.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Check.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace {

class UnsupportedHaptics : public HapticsBackend {
 public:
  bool Supported() const override { return false; }
  void Play(HapticPreset) override {}
};

UnsupportedHaptics gUnsupported;

// The backend lives with the engine run that installed it: a test or a run that ends cannot leave the next
// one holding a pointer to a device that is gone.
class HapticsBinding : public EngineSystem {
 public:
  HapticsBackend* backend = nullptr;
};

}  // namespace

const char* HapticPresetName(HapticPreset p) {
  switch (p) {
    case HapticPreset::LightImpact: return "light";
    case HapticPreset::MediumImpact: return "medium";
    case HapticPreset::HeavyImpact: return "heavy";
    case HapticPreset::Failure: return "failure";
    case HapticPreset::Success: return "success";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "light";
}

void RecordingHaptics::Play(HapticPreset preset) { played.push_back(preset); }

HapticsBackend* Haptics::Backend() {
  Engine* engine = Engine::Current();
  if (!engine) return &gUnsupported;
  auto* binding = engine->FindSystem<HapticsBinding>();
  // Never null, so callers use the result unchecked; a cleared backend falls back just like a
  // missing binding.
  return binding && binding->backend ? binding->backend : &gUnsupported;
}

void Haptics::SetBackend(HapticsBackend* backend) {
  Engine* engine = Engine::Current();
  if (!engine) {
    BOTYARD_CHECK(!backend, "haptics: no engine is running; the backend is not installed");
    return;
  }
  if (!backend && !engine->FindSystem<HapticsBinding>()) return;
  engine->Service<HapticsBinding>().backend = backend;
}

bool Haptics::IsSupported() { return Backend()->Supported(); }

void Haptics::Play(HapticPreset preset) {
  HapticsBackend* backend = Backend();
  // An unset switch reads as 1, on. Returning here also keeps impulses that were not played out of
  // the trace.
  if (!backend->Supported() || Settings::GetInt(kVibrationKey, 1) == 0) return;
  backend->Play(preset);
  Trace::Write("haptic", {{"preset", HapticPresetName(preset)}});
}

}  // namespace botyard
