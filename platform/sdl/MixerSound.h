#pragma once
// Sound in the window, through SDL_mixer: effects on the mixer's channels, the music track looping.
// Files are <content>/sounds/<name>.wav, loaded on first use and kept; a pitched effect is resampled once per
// pitch (in steps of a twelfth of an octave) and kept too. Without an audio device everything is silent and
// said once in the error log.
//
// Nothing clips: the mixer sums every voice and the music at a quarter of their level, so the sum has two
// bits of headroom, and the limiter on its output (a postmix effect) brings it back to full level with the
// loudest moments held under -1.5 dBFS.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/Limiter.h"
#include "platform/services/Sound.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace botyard {

class MixerSound : public SoundBackend {
 public:
  static constexpr int kRate = 22050;
  static constexpr int kChannels = 16;
  static constexpr float kHeadroom = 4.0f;   // the sum's level below what the limiter brings it back to
  static constexpr float kCeiling = 0.84f;   // of full scale: -1.5 dBFS
  static constexpr float kMusicLevel = 0.5f;  // the music under the effects, before any ducking
  static constexpr int kStopFadeMs = 15;      // a voice stopped early fades out this fast, without a click

  explicit MixerSound(std::string contentFolder);
  ~MixerSound() override;
  bool Open() const { return open_; }

  void PlayEffect(const std::string& name, float volume, float pitch, int voice) override;
  void StopEffect(int voice) override;
  void PlayMusic(const std::string& name) override;
  void StopMusic() override;
  void SetMusicGain(float gain) override;

 private:
  Mix_Chunk* Chunk(const std::string& name, int semitones);
  static void PostMix(void* self, unsigned char* stream, int bytes);

  std::string folder_;
  bool open_ = false;
  std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;  // null: could not be loaded (reported once)
  _Mix_Music* music_ = nullptr;
  float musicGain_ = 1.0f;
  std::vector<int> voiceOf_;  // per mixer channel, the voice it was last given
  std::unique_ptr<Limiter> limiter_;
};

}  // namespace botyard
