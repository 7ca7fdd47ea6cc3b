#include "platform/sdl/Limiter.h"

#include <algorithm>
#include <cmath>

namespace botyard {

Limiter::Limiter(const Options& options)
    : o_(options),
      length_(std::max(1, int(std::lround(options.lookAhead * float(options.rate))))),
      releaseStep_(1.0 - std::exp(-1.0 / (std::max(1e-4, double(options.release)) * std::max(1, options.rate)))),
      allowed_(size_t(length_) + 1, 1.0),
      held_(size_t(length_) + 1, 1.0) {
  o_.channels = std::max(1, o_.channels);
  delayed_.assign(size_t(length_) * size_t(o_.channels), 0.0f);
}

// A frame allows the gain that brings its peak to the ceiling (at most 1). The gain a frame goes out with is
// the mean, over the look-ahead, of the least gain allowed in the look-ahead ending at each frame: every one
// of those windows holds the frame going out, so the mean is never above what that frame allows, and ahead of
// a peak it falls as a ramp rather than a step.
void Limiter::Process(int16_t* samples, size_t count) {
  const size_t ch = size_t(o_.channels);
  const size_t window = allowed_.size();  // the look-ahead and the frame going out
  const double ceiling = double(o_.ceiling) * 32768.0;
  for (size_t f = 0; f + ch <= count; f += ch) {
    double peak = 0.0;
    for (size_t c = 0; c < ch; ++c) peak = std::max(peak, std::abs(double(samples[f + c]) * o_.makeup));
    const double allows = peak > ceiling ? ceiling / peak : 1.0;
    envelope_ = std::min(allows, envelope_ + (1.0 - envelope_) * releaseStep_);
    if (envelope_ > 0.9999 && allows >= 1.0) envelope_ = 1.0;  // back to exactly the input, not nearly
    allowed_[window_] = envelope_;
    held_[window_] = *std::min_element(allowed_.begin(), allowed_.end());
    window_ = (window_ + 1) % window;
    double gain = 0.0;
    for (double h : held_) gain += h;
    gain = std::min(1.0, gain / double(window));
    // Out goes the frame that came in length_ frames ago; its slot takes the new one.
    float* slot = &delayed_[delay_ * ch];
    for (size_t c = 0; c < ch; ++c) {
      const double out = double(slot[c]) * gain;
      slot[c] = float(samples[f + c]) * o_.makeup;
      samples[f + c] = int16_t(std::clamp(std::lround(out), -32767L, 32767L));
    }
    delay_ = (delay_ + 1) % size_t(length_);
  }
}

}  // namespace botyard
