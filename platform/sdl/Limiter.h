#pragma once
// The last stage of the mix: a look-ahead peak limiter on interleaved 16-bit frames. Every sample is first
// multiplied by `makeup` (the mixer sums its voices attenuated, to keep headroom, and this brings them back);
// where that would pass `ceiling` the gain is lowered, smoothly over the look-ahead before the peak, so that
// no sample passes it, and it rises back over the release. Audio that stays under the ceiling passes exactly
// (times `makeup`), late by Latency() frames.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace botyard {

class Limiter {
 public:
  struct Options {
    int rate = 22050;       // frames per second
    int channels = 1;       // interleaved; one gain for all of them, so the stereo image stays
    float makeup = 1.0f;    // input gain
    float ceiling = 0.84f;  // of full scale (32768)
    float lookAhead = 0.002f;  // seconds
    float release = 0.1f;      // seconds for the gain to rise most of the way (1 - 1/e) back
  };
  explicit Limiter(const Options& options);

  // `count` samples (a whole number of frames), in place.
  void Process(int16_t* samples, size_t count);
  int Latency() const { return length_; }

 private:
  Options o_;
  int length_;                 // look-ahead in frames
  double releaseStep_;         // share of the way back to 1 per frame
  double envelope_ = 1.0;      // the gain each frame allows, released
  std::vector<float> delayed_;   // the last length_ frames in, times makeup
  size_t delay_ = 0;             // ring position of the oldest of them
  std::vector<double> allowed_;  // envelope_ of the last length_ + 1 frames
  std::vector<double> held_;     // the least allowed over the length_ + 1 frames ending at each of those
  size_t window_ = 0;            // ring position of the oldest in both
};

}  // namespace botyard
