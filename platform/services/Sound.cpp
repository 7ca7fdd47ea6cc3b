/*
 * Routes effect and music requests to one backend per engine run, kept with the wanted track in an
 * engine service. Every call looks that service up afresh, so with no engine running requests play
 * nothing and queries give null or an empty name. The on/off switches live in Settings and are
 * read per request, while the wanted track is kept even with music off, so that SetOn or
 * SetBackend can start it later.
 */
#include "platform/services/Sound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace {

// The recorder and the chosen backend live with the engine run: a run that ends cannot leave the next one
// holding a device that is gone, or the last run's music.
class SoundBinding : public EngineSystem {
 public:
  RecordingSound recorder;
  SoundBackend* backend = nullptr;
  std::string music;  // the track asked for, playing or waiting for the switch
};

SoundBinding* Binding() {
  Engine* engine = Engine::Current();
  return engine ? &engine->Service<SoundBinding>() : nullptr;
}

// Music() returns a reference, so the case without an engine needs a string that outlives the
// call.
const std::string kNone;

}  // namespace

void RecordingSound::PlayEffect(const std::string& name, float volume, float pitch) {
  effects.push_back({name, volume, pitch});
}

SoundBackend* Sound::Backend() {
  SoundBinding* b = Binding();
  if (!b) return nullptr;
  return b->backend ? b->backend : &b->recorder;
}

RecordingSound* Sound::Recorder() {
  SoundBinding* b = Binding();
  return b ? &b->recorder : nullptr;
}

void Sound::SetBackend(SoundBackend* backend) {
  SoundBinding* b = Binding();
  if (!b) return;
  b->backend = backend;
  // PlayMusic ignores a repeat of the same name, so a backend that arrives mid-run has to be
  // handed the wanted track here.
  if (backend && !b->music.empty() && IsOn(SoundChannel::Music)) backend->PlayMusic(b->music);
}

bool Sound::IsOn(SoundChannel channel) {
  return Settings::GetInt(channel == SoundChannel::Effects ? kSoundKey : kMusicKey, 1) != 0;
}

void Sound::SetOn(SoundChannel channel, bool on) {
  Settings::SetInt(channel == SoundChannel::Effects ? kSoundKey : kMusicKey, on ? 1 : 0);
  // Effects need nothing more: Play reads the switch for each sound.
  if (channel != SoundChannel::Music) return;
  SoundBinding* b = Binding();
  SoundBackend* backend = Backend();
  if (!b || !backend) return;
  if (on && !b->music.empty()) backend->PlayMusic(b->music);
  if (!on) backend->StopMusic();
}

void Sound::Play(const std::string& name, float volume, float pitch) {
  SoundBackend* backend = Backend();
  if (!backend || name.empty() || !IsOn(SoundChannel::Effects)) return;
  // std::clamp would let NaN through, so non-finite values become 1 first: a pitch of 9 turns into
  // 4, an infinite one into 1.
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
  backend->PlayEffect(name, volume, pitch);
  nlohmann::json fields{{"name", name}};
  if (pitch != 1.0f) fields["pitch"] = std::round(pitch * 1000.0f) / 1000.0f;
  Trace::Write("sound", fields);
}

void Sound::PlayMusic(const std::string& name) {
  SoundBinding* b = Binding();
  if (!b || name == b->music) return;
  b->music = name;
  if (!IsOn(SoundChannel::Music)) return;
  // Binding() gave an object above, so Backend() falls back to the recorder at worst and is not
  // null here.
  Backend()->PlayMusic(name);
  Trace::Write("music", {{"name", name}});
}

void Sound::StopMusic() {
  SoundBinding* b = Binding();
  if (!b || b->music.empty()) return;
  b->music.clear();
  Backend()->StopMusic();
  Trace::Write("music", {{"name", nullptr}});
}

const std::string& Sound::Music() {
  SoundBinding* b = Binding();
  return b ? b->music : kNone;
}

}  // namespace botyard
