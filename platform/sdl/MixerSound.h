#pragma once
// Sound in the window, through SDL_mixer: effects on the mixer's channels, the music track looping.
// Files are <content>/sounds/<name>.wav, loaded on first use and kept; a pitched effect is resampled once per
// pitch (in steps of a twelfth of an octave) and kept too. Without an audio device everything is silent and
// said once in the error log.
#include <map>
#include <string>
#include <utility>

#include "platform/services/Sound.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace botyard {

class MixerSound : public SoundBackend {
 public:
  explicit MixerSound(std::string contentFolder);
  ~MixerSound() override;
  bool Open() const { return open_; }

  void PlayEffect(const std::string& name, float volume, float pitch) override;
  void PlayMusic(const std::string& name) override;
  void StopMusic() override;

 private:
  Mix_Chunk* Chunk(const std::string& name, int semitones);

  std::string folder_;
  bool open_ = false;
  std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;  // null: could not be loaded (reported once)
  _Mix_Music* music_ = nullptr;
};

}  // namespace botyard
