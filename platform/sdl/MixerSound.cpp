/*
 * Plays WAV effects and looping music through SDL_mixer from the `sounds` folder. PlayEffect gets
 * its samples from Chunk, which caches them by name and semitone shift and derives shifted copies
 * from the unshifted one; PlayMusic loads its file anew each time. `open_` is set only once the
 * audio device is open, and the public calls do nothing without it.
 */
#include "platform/sdl/MixerSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace botyard {

namespace {
constexpr int kRate = 22050;
constexpr int kChannels = 16;

// The chunk played `semitones` higher: the samples read faster, with linear interpolation.
Mix_Chunk* Resampled(const Mix_Chunk* source, int semitones) {
  // Twelve semitones double the rate, so 1000 frames become 500 and the sound is shorter as well
  // as higher.
  const double rate = std::pow(2.0, semitones / 12.0);
  const auto* in = reinterpret_cast<const int16_t*>(source->abuf);
  const size_t frames = source->alen / sizeof(int16_t);  // mono, 16-bit: the format the mixer was opened with
  const size_t outFrames = size_t(double(frames) / rate);
  auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * sizeof(int16_t) + 1));
  if (!out) return nullptr;
  for (size_t i = 0; i < outFrames; ++i) {
    const double at = double(i) * rate;
    const size_t k = size_t(at);
    const double f = at - double(k);
    const double a = in[std::min(k, frames - 1)];
    // The last output frame can fall beyond the final pair of samples; the clamp then holds the
    // last sample instead of reading past the end.
    const double b = in[std::min(k + 1, frames - 1)];
    out[i] = int16_t(std::lround(a + (b - a) * f));
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(out), Uint32(outFrames * sizeof(int16_t)));
  if (chunk) chunk->allocated = 1;  // the mixer frees the samples with the chunk
  else SDL_free(out);
  return chunk;
}
}  // namespace

MixerSound::MixerSound(std::string contentFolder) : folder_(std::move(contentFolder)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
    Log::Error(std::string("sound: no audio device (") + SDL_GetError() + "); the game is silent");
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
}

MixerSound::~MixerSound() {
  if (!open_) return;
  // Playback stops before anything is freed, since the mixer reads chunks and music while they
  // play; all of it is freed before the device closes.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [key, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSound::Chunk(const std::string& name, int semitones) {
  auto key = std::make_pair(name, semitones);
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (semitones == 0) {
    const std::string path = folder_ + "/sounds/" + name + ".wav";
    chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Error("sound: cannot load " + path + " (" + Mix_GetError() + ")");
  } else if (Mix_Chunk* base = Chunk(name, 0)) {
    // The recursive call asks for shift 0, so it goes one level deep and leaves the base cached as
    // well.
    chunk = Resampled(base, semitones);
  }
  // Failures are cached as null too, so a missing file is tried and logged only once.
  chunks_[key] = chunk;
  return chunk;
}

void MixerSound::PlayEffect(const std::string& name, float volume, float pitch) {
  if (!open_) return;
  // Rounding to whole semitones limits how many copies are cached: a pitch of 1.5 gives 7.02,
  // hence 7. The pitch must be above zero for the logarithm to be finite.
  const int semitones = int(std::lround(12.0 * std::log2(double(pitch))));
  Mix_Chunk* chunk = Chunk(name, semitones);
  if (!chunk) return;
  // -1 takes the first free channel; when all are busy the effect is dropped. The volume belongs
  // to the channel and outlasts the sound, so it is set after every start.
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel >= 0) Mix_Volume(channel, int(std::lround(volume * MIX_MAX_VOLUME)));
}

void MixerSound::PlayMusic(const std::string& name) {
  if (!open_) return;
  StopMusic();
  const std::string path = folder_ + "/sounds/" + name + ".wav";
  music_ = Mix_LoadMUS(path.c_str());
  if (!music_) {
    Log::Error("sound: cannot load " + path + " (" + Mix_GetError() + ")");
    return;
  }
  Mix_VolumeMusic(MIX_MAX_VOLUME / 2);
  // -1 repeats the music until it is stopped.
  Mix_PlayMusic(music_, -1);
}

void MixerSound::StopMusic() {
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  // Reset so that neither the destructor nor a later stop frees the same music twice.
  music_ = nullptr;
}

}  // namespace botyard
