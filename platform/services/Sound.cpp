#include "platform/services/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace botyard {

namespace {

// What the mix file says of one sound, and how long its file plays.
struct SoundMix {
  int voices = Sound::kDefaultVoices;
  float duck = 1.0f;  // the music's gain while it sounds
  double seconds = 0.0;
};

struct Voice {
  int id;
  std::string name;
  double end;  // on the binding's clock
  uint64_t frame;
  float pitch;
  float duck;
};

// Seconds of sound in a PCM WAV file, from its "fmt " and "data" chunks; 0 when it cannot be read.
double WavSeconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE") return 0.0;
  uint32_t byteRate = 0;
  char head[8];
  while (in.read(head, 8)) {
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= uint32_t(uint8_t(head[4 + i])) << (8 * i);
    const std::string id(head, 4);
    if (id == "data") return byteRate ? double(size) / byteRate : 0.0;
    if (id == "fmt " && size >= 12) {
      char fmt[12];
      if (!in.read(fmt, 12)) return 0.0;
      for (int i = 0; i < 4; ++i) byteRate |= uint32_t(uint8_t(fmt[8 + i])) << (8 * i);
      size -= 12;
    }
    in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);  // chunks are padded to an even size
  }
  return 0.0;
}

// The recorder and the chosen backend live with the engine run: a run that ends cannot leave the next one
// holding a device that is gone, or the last run's music.
class SoundBinding : public EngineSystem {
 public:
  RecordingSound recorder;
  SoundBackend* backend = nullptr;
  std::string music;  // the track asked for, playing or waiting for the switch
  // Real seconds since the binding was made: a paused game still hears its sounds end.
  double clock = 0.0;
  std::vector<Voice> voices;  // sounding, oldest first
  int nextVoice = 1;
  float musicGain = 1.0f;

  SoundBackend& Out() { return backend ? *backend : recorder; }

  const SoundMix& MixOf(const std::string& name) {
    if (auto it = mix_.find(name); it != mix_.end()) return it->second;
    Engine* engine = Engine::Current();
    const std::filesystem::path sounds = std::filesystem::path(engine->GetContent().Folder()) / "sounds";
    if (!mixRead_) {
      mixRead_ = true;
      // A content folder without a mix file (a test's own) gives every sound the defaults.
      if (std::filesystem::exists(sounds / "mix.json"))
        if (const nlohmann::json* file = engine->GetContent().LoadJson("sounds/mix.json"); file && file->is_object())
          table_ = file->value("sounds", nlohmann::json::object());
    }
    SoundMix m;
    if (auto it = table_.find(name); it != table_.end() && it->is_object()) {
      const nlohmann::json voices = it->value("voices", nlohmann::json(m.voices));
      const nlohmann::json duck = it->value("duck", nlohmann::json(m.duck));
      if (voices.is_number() && duck.is_number()) {
        m.voices = std::max(1, voices.get<int>());
        m.duck = std::clamp(duck.get<float>(), 0.0f, 1.0f);
      } else {
        Log::Error("sound: sounds/mix.json: \"" + name + "\": voices and duck are numbers; the defaults apply");
      }
    }
    m.seconds = WavSeconds(sounds / (name + ".wav"));
    return mix_[name] = m;
  }

  void Forget(double now) {
    voices.erase(std::remove_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.end <= now; }),
                 voices.end());
  }

  void SetMusicGain(float gain) {
    if (gain == musicGain) return;
    musicGain = gain;
    Out().SetMusicGain(gain);
  }

  // The music sits at the lowest duck of the voices sounding, and rises back once they end.
  void Update() override {
    const float dt = Time::unscaledDeltaTime;
    clock += dt;
    Forget(clock);
    float target = 1.0f;
    for (const Voice& v : voices) target = std::min(target, v.duck);
    SetMusicGain(target <= musicGain ? target : std::min(target, musicGain + dt / Sound::kDuckRelease));
  }

 private:
  bool mixRead_ = false;
  nlohmann::json table_ = nlohmann::json::object();
  std::map<std::string, SoundMix> mix_;
};

SoundBinding* Binding() {
  Engine* engine = Engine::Current();
  return engine ? &engine->Service<SoundBinding>() : nullptr;
}

// Music() returns a reference, so the case without an engine needs a string that outlives the
// call.
const std::string kNone;

}  // namespace

void RecordingSound::PlayEffect(const std::string& name, float volume, float pitch, int voice) {
  effects.push_back({name, volume, pitch, voice});
}

void RecordingSound::StopEffect(int voice) {
  for (Effect& e : effects)
    if (e.voice == voice) e.stopped = true;
}

SoundBackend* Sound::Backend() {
  SoundBinding* b = Binding();
  return b ? &b->Out() : nullptr;
}

RecordingSound* Sound::Recorder() {
  SoundBinding* b = Binding();
  return b ? &b->recorder : nullptr;
}

void Sound::SetBackend(SoundBackend* backend) {
  SoundBinding* b = Binding();
  if (!b) return;
  b->backend = backend;
  if (!backend) return;
  backend->SetMusicGain(b->musicGain);
  if (!b->music.empty() && IsOn(SoundChannel::Music)) backend->PlayMusic(b->music);
}

bool Sound::IsOn(SoundChannel channel) {
  return Settings::GetInt(channel == SoundChannel::Effects ? kSoundKey : kMusicKey, 1) != 0;
}

void Sound::SetOn(SoundChannel channel, bool on) {
  Settings::SetInt(channel == SoundChannel::Effects ? kSoundKey : kMusicKey, on ? 1 : 0);
  if (channel != SoundChannel::Music) return;
  SoundBinding* b = Binding();
  if (!b) return;
  if (on && !b->music.empty()) b->Out().PlayMusic(b->music);
  if (!on) b->Out().StopMusic();
}

void Sound::Play(const std::string& name, float volume, float pitch) {
  SoundBinding* b = Binding();
  if (!b || name.empty() || !IsOn(SoundChannel::Effects)) return;
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.25f, 4.0f) : 1.0f;
  const SoundMix& mix = b->MixOf(name);
  const uint64_t frame = Engine::Current()->Frame();
  b->Forget(b->clock);
  int sounding = 0;
  for (const Voice& v : b->voices) {
    if (v.name != name) continue;
    if (v.frame == frame && v.pitch == pitch) return;  // the same again in this frame would only be louder
    ++sounding;
  }
  // The oldest voices make room: the newest start is what the moment is about (the top of a run of coins).
  for (auto it = b->voices.begin(); sounding >= mix.voices && it != b->voices.end();) {
    if (it->name != name) {
      ++it;
      continue;
    }
    b->Out().StopEffect(it->id);
    it = b->voices.erase(it);
    --sounding;
  }
  const int id = b->nextVoice++;
  b->Out().PlayEffect(name, volume, pitch, id);
  b->voices.push_back({id, name, b->clock + mix.seconds / pitch, frame, pitch, mix.duck});
  if (mix.duck < b->musicGain) b->SetMusicGain(mix.duck);
  nlohmann::json fields{{"name", name}};
  if (pitch != 1.0f) fields["pitch"] = std::round(pitch * 1000.0f) / 1000.0f;
  Trace::Write("sound", fields);
}

void Sound::PlayMusic(const std::string& name) {
  SoundBinding* b = Binding();
  if (!b || name == b->music) return;
  b->music = name;
  if (!IsOn(SoundChannel::Music)) return;
  b->Out().PlayMusic(name);
  Trace::Write("music", {{"name", name}});
}

void Sound::StopMusic() {
  SoundBinding* b = Binding();
  if (!b || b->music.empty()) return;
  b->music.clear();
  b->Out().StopMusic();
  Trace::Write("music", {{"name", nullptr}});
}

const std::string& Sound::Music() {
  SoundBinding* b = Binding();
  return b ? b->music : kNone;
}

}  // namespace botyard
