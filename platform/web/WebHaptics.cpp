#include "platform/web/WebHaptics.h"

#include <emscripten.h>

namespace botyard {

namespace {

// Vibration patterns in milliseconds (on, off, on, ...): impacts are one pulse growing with their weight;
// failure is a long double buzz, success a quick double tap.
EM_JS(int, BotyardCanVibrate, (), { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function'; });
EM_JS(void, BotyardVibrate, (int a, int b, int c), {
  var pattern = [a];
  if (b > 0) pattern.push(b, c);
  try { navigator.vibrate(pattern); } catch (e) {}
});

}  // namespace

WebHaptics::WebHaptics() : supported_(BotyardCanVibrate() != 0) {}

void WebHaptics::Play(HapticPreset preset) {
  if (!supported_) return;
  switch (preset) {
    case HapticPreset::LightImpact: BotyardVibrate(10, 0, 0); break;
    case HapticPreset::MediumImpact: BotyardVibrate(20, 0, 0); break;
    case HapticPreset::HeavyImpact: BotyardVibrate(40, 0, 0); break;
    case HapticPreset::Failure: BotyardVibrate(60, 60, 60); break;
    case HapticPreset::Success: BotyardVibrate(15, 40, 15); break;
  }
}

}  // namespace botyard
