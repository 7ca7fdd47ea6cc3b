#pragma once
// Sound: short effects and one looping music track, each channel with its own on/off switch in the settings
// store ("SoundOn", "MusicOn", default on). Sounds are named after their files in content/sounds (WAV). The
// backend is chosen by the front end: the window plays through SDL_mixer; without one (headless runs, tests)
// every sound is recorded and written to the trace.
//
// The mix is kept here, so every backend hears the same: content/sounds/mix.json gives each sound how many
// voices of it may sound at once (a newer one takes the place of the oldest) and how low the music ducks
// while it sounds. Starts of one sound at one pitch in one frame are one voice: together they only add up.
#include <string>
#include <vector>

namespace botyard {

enum class SoundChannel { Effects, Music };

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // Starts voice number `voice` (rising through a run). `pitch` is a playback-rate factor (1 as recorded, 2
  // an octave up).
  virtual void PlayEffect(const std::string& name, float volume, float pitch, int voice) = 0;
  // Ends a voice before its time, quickly but without a click: a newer voice of its sound takes its place.
  // A voice that has ended already is no error.
  virtual void StopEffect(int voice) = 0;
  virtual void PlayMusic(const std::string& name) = 0;
  virtual void StopMusic() = 0;
  // The music's level as a factor of its own, 0..1: below 1 while a loud effect sounds.
  virtual void SetMusicGain(float gain) = 0;
};

// Keeps what was played; the default backend of every engine run.
class RecordingSound : public SoundBackend {
 public:
  struct Effect {
    std::string name;
    float volume;
    float pitch;
    int voice;
    bool stopped = false;  // ended early by StopEffect
  };
  void PlayEffect(const std::string& name, float volume, float pitch, int voice) override;
  void StopEffect(int voice) override;
  void PlayMusic(const std::string& name) override { music = name; }
  void StopMusic() override { music.clear(); }
  void SetMusicGain(float gain) override { musicGain = gain; }
  std::vector<Effect> effects;
  std::string music;  // the track playing, "" for none
  float musicGain = 1.0f;
};

class Sound {
 public:
  static constexpr const char* kSoundKey = "SoundOn";
  static constexpr const char* kMusicKey = "MusicOn";
  // How many voices of a sound the mix file does not name may sound at once.
  static constexpr int kDefaultVoices = 2;
  // Once the last ducking effect has ended the music rises back by its whole level in this many seconds
  // (from a duck to a half, in half of them).
  static constexpr float kDuckRelease = 0.4f;

  // One effect; nothing while effects are switched off. Volume is clamped to 0..1, pitch to 0.25..4.
  static void Play(const std::string& name, float volume = 1.0f, float pitch = 1.0f);
  // Loops `name` on the music channel; asking for the track that is already playing changes nothing. While
  // music is switched off the choice is remembered and starts when it is switched on.
  static void PlayMusic(const std::string& name);
  static void StopMusic();
  static const std::string& Music();

  static bool IsOn(SoundChannel channel);
  // Stores the switch; turning music off stops the track, turning it on starts the remembered one.
  static void SetOn(SoundChannel channel, bool on);

  // The backend in use for this engine run; null restores the recording default. Not owned.
  static void SetBackend(SoundBackend* backend);
  static SoundBackend* Backend();
  // The default backend of this run (what headless runs and tests hear).
  static RecordingSound* Recorder();
};

}  // namespace botyard
