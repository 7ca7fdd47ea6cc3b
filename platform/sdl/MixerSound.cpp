/*
 * Plays WAV effects and one music track through SDL_mixer. An effect's name and pitch lead to a
 * cached chunk, which starts on a free channel, and the channel's voice number is noted so that
 * StopEffect can find it. Volumes go out reduced, and the limiter raises the finished mix from a
 * callback on the audio thread. The limiter therefore exists before the callback is registered and
 * outlives its removal.
 */
#include "platform/sdl/MixerSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"

namespace botyard {

namespace {

// SDL_mixer's volume for a level of 0..1, inside the headroom.
int MixerVolume(float level) {
  // Level 1 gives 128 / 4 = 32 and level 0.5 gives 16.
  return int(std::lround(std::clamp(level, 0.0f, 1.0f) * float(MIX_MAX_VOLUME) / MixerSound::kHeadroom));
}

// The chunk played `semitones` higher: the samples read faster, with linear interpolation.
Mix_Chunk* Resampled(const Mix_Chunk* source, int semitones) {
  const double rate = std::pow(2.0, semitones / 12.0);
  const auto* in = reinterpret_cast<const int16_t*>(source->abuf);
  const size_t frames = source->alen / sizeof(int16_t);  // mono, 16-bit: the format the mixer was opened with
  // Twelve semitones up is rate 2 and half the frames; a negative shift gives a longer chunk.
  const size_t outFrames = size_t(double(frames) / rate);
  auto* out = static_cast<int16_t*>(SDL_malloc(outFrames * sizeof(int16_t) + 1));
  if (!out) return nullptr;
  for (size_t i = 0; i < outFrames; ++i) {
    // At rate 1.5, output frame 3 reads position 4.5, halfway between samples 4 and 5. The clamp
    // below repeats the last sample where k + 1 would pass the end.
    const double at = double(i) * rate;
    const size_t k = size_t(at);
    const double f = at - double(k);
    const double a = in[std::min(k, frames - 1)];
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
  voiceOf_.assign(kChannels, 0);
  // SDL_mixer keeps the 16-bit samples asked for; only the rate and the channels may be the device's own.
  int rate = kRate, channels = 1;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  limiter_ = std::make_unique<Limiter>(Limiter::Options{
      .rate = rate, .channels = channels, .makeup = kHeadroom, .ceiling = kCeiling});
  Mix_SetPostMix(&MixerSound::PostMix, this);
  open_ = true;
}

void MixerSound::PostMix(void* self, Uint8* stream, int bytes) {
  static_cast<MixerSound*>(self)->limiter_->Process(reinterpret_cast<int16_t*>(stream), size_t(bytes) / 2);
}

MixerSound::~MixerSound() {
  if (!open_) return;
  // The callback goes first, then playback halts, so nothing is being mixed when it is freed.
  Mix_SetPostMix(nullptr, nullptr);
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
  // A null entry counts as found, so a file that failed to load is not tried again.
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (semitones == 0) {
    const std::string path = folder_ + "/sounds/" + name + ".wav";
    chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Error("sound: cannot load " + path + " (" + Mix_GetError() + ")");
  } else if (Mix_Chunk* base = Chunk(name, 0)) {
    chunk = Resampled(base, semitones);
  }
  chunks_[key] = chunk;
  return chunk;
}

void MixerSound::PlayEffect(const std::string& name, float volume, float pitch, int voice) {
  if (!open_) return;
  // Pitch 2 gives 12 and pitch 1.5 gives 7.02, rounded to 7, so close pitches share one cached
  // chunk.
  const int semitones = int(std::lround(12.0 * std::log2(double(pitch))));
  Mix_Chunk* chunk = Chunk(name, semitones);
  // With no channel free this is -1, and the new effect is dropped rather than cutting off
  // another.
  const int channel = Mix_GroupAvailable(-1);
  if (!chunk || channel < 0) return;
  // The level is set before the channel starts, so no buffer mixes it at its last voice's level.
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, 0) >= 0) voiceOf_[size_t(channel)] = voice;
}

void MixerSound::StopEffect(int voice) {
  if (!open_) return;
  // Entries in voiceOf_ outlast their sounds, hence the playing test; the loop runs on because one
  // voice may hold several channels.
  for (int c = 0; c < kChannels; ++c)
    if (voiceOf_[size_t(c)] == voice && Mix_Playing(c)) Mix_FadeOutChannel(c, kStopFadeMs);
}

void MixerSound::SetMusicGain(float gain) {
  // Kept even while closed or without a track, since PlayMusic applies it.
  musicGain_ = gain;
  if (open_) Mix_VolumeMusic(MixerVolume(kMusicLevel * gain));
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
  Mix_VolumeMusic(MixerVolume(kMusicLevel * musicGain_));
  Mix_PlayMusic(music_, -1);
}

void MixerSound::StopMusic() {
  if (!open_) return;
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  // Null keeps a later StopMusic or the destructor from freeing the track twice.
  music_ = nullptr;
}

}  // namespace botyard
