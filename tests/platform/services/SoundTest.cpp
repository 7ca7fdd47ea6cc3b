// Sound: effects and music recorded and traced in a run without a window, the channels' switches, the mix
// (voices of one sound at once, the music ducking) as every backend hears it, and the shipped sound files
// being exactly what our synthesiser writes.
#include "platform/services/Sound.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gmock/gmock.h>

#include "platform/core/Settings.h"
#include "platform/services/Haptics.h"
#include "tests/platform/services/ServicesFixture.h"

namespace botyard::test {
namespace {

// Checks sound requests from two sides: what Sound::Recorder() kept in memory and what the trace
// file holds when read back. The fixture opens the trace and only then starts the engine itself,
// and Restart starts it again, so the switches read afterwards must have outlived the first start.
// The last test needs no engine: it runs the synthesiser into a test folder and compares its
// output with the shipped files sample by sample.
class SoundTest : public HarnessTest {
 protected:
  // The trace is open before the engine starts, as in a run.
  SoundTest() : HarnessTest({.dataFolder = true, .settingsFile = true, .startEngine = false}) {
    std::string error;
    EXPECT_TRUE(Trace::Open(trace, &error)) << error;
    StartEngine();
  }
  ~SoundTest() override {
    // The engine must go while the trace is still open. Left to the base class it would be
    // destroyed after this body, with the trace already closed.
    engine.reset();
    Trace::Close();
  }
  void Restart() { StartEngine(); }
  std::vector<std::string> Traced(const std::string& kind) const {
    std::vector<std::string> out;
    // Stopping the music is traced with a null name, on which get<std::string>() would throw, so
    // it is turned into "-".
    for (auto& j : TraceLines(trace, kind)) out.push_back(j["name"].is_null() ? "-" : j["name"].get<std::string>());
    return out;
  }
  const TestFolder traceFolder{"sound-trace"};
  // Built from traceFolder, so it has to stay declared after it.
  const std::string trace = (traceFolder / "trace.jsonl").string();
};

TEST_F(SoundTest, EffectsAndMusicAreRecordedAndTraced) {
  Sound::Play("catch");
  Sound::Play("coin", 2.0f, 1.5f);
  // Values out of range are clamped, not refused: volume -1 is recorded as 0 and pitch 100 as 4,
  // just as volume 2 above becomes 1.
  Sound::Play("coin", -1.0f, 100.0f);
  Sound::PlayMusic("music_play");
  Sound::PlayMusic("music_play");  // already playing: nothing new
  Sound::PlayMusic("music_menu");
  Sound::StopMusic();
  RecordingSound* rec = Sound::Recorder();
  ASSERT_EQ(rec->effects.size(), 3u);
  EXPECT_EQ(rec->effects[1].volume, 1.0f);
  EXPECT_EQ(rec->effects[1].pitch, 1.5f);
  EXPECT_EQ(rec->effects[2].volume, 0.0f);
  EXPECT_EQ(rec->effects[2].pitch, 4.0f);
  EXPECT_EQ(rec->music, "");
  EXPECT_THAT(Traced("sound"), ::testing::ElementsAre("catch", "coin", "coin"));
  EXPECT_EQ(TraceLines(trace, "sound")[1]["pitch"], 1.5);
  EXPECT_THAT(Traced("music"), ::testing::ElementsAre("music_play", "music_menu", "-"));
}

TEST_F(SoundTest, EachSwitchSilencesItsChannelAndSurvivesARestart) {
  Sound::PlayMusic("music_play");
  Sound::SetOn(SoundChannel::Effects, false);
  Sound::SetOn(SoundChannel::Music, false);
  Settings::SetInt(Haptics::kVibrationKey, 0);
  Sound::Play("catch");
  EXPECT_TRUE(Sound::Recorder()->effects.empty());
  EXPECT_EQ(Sound::Recorder()->music, "") << "switching music off stops the track";
  RecordingHaptics rumble;
  Haptics::SetBackend(&rumble);
  Haptics::Play(HapticPreset::HeavyImpact);
  EXPECT_TRUE(rumble.played.empty());
  // The recorder is a local, so it has to be detached before the test ends and its pointer
  // dangles.
  Haptics::SetBackend(nullptr);

  Restart();
  EXPECT_FALSE(Sound::IsOn(SoundChannel::Effects));
  EXPECT_FALSE(Sound::IsOn(SoundChannel::Music));
  Sound::PlayMusic("music_menu");
  EXPECT_EQ(Sound::Recorder()->music, "") << "remembered, not played";
  Sound::SetOn(SoundChannel::Music, true);
  EXPECT_EQ(Sound::Recorder()->music, "music_menu");
  Sound::SetOn(SoundChannel::Effects, true);
  Sound::Play("pop");
  // The "catch" played while effects were off was dropped, not held back, so "pop" stands alone.
  EXPECT_EQ(Sound::Recorder()->effects.size(), 1u);
}

// Each switch alone: the other channel goes on as before.
TEST_F(SoundTest, EachSwitchLeavesTheOtherChannelAlone) {
  RecordingSound* rec = Sound::Recorder();
  for (const SoundChannel off : {SoundChannel::Effects, SoundChannel::Music}) {
    const bool musicOn = off != SoundChannel::Music;
    SCOPED_TRACE(musicOn ? "effects off" : "music off");
    Sound::SetOn(SoundChannel::Effects, true);
    Sound::SetOn(SoundChannel::Music, true);
    Sound::StopMusic();
    rec->effects.clear();
    Sound::PlayMusic("music_play");
    Sound::SetOn(off, false);
    EXPECT_EQ(Sound::IsOn(SoundChannel::Effects), !musicOn);
    EXPECT_EQ(Sound::IsOn(SoundChannel::Music), musicOn);
    EXPECT_EQ(rec->music, musicOn ? "music_play" : "");
    Sound::Play("pop");
    EXPECT_EQ(rec->effects.size(), musicOn ? 0u : 1u);
    Sound::PlayMusic("music_menu");
    EXPECT_EQ(rec->music, musicOn ? "music_menu" : "");
  }
}

// Voices of `name` the recorder hears now: started and not stopped (the cases stay within the sounds'
// lengths, so none has ended by itself).
int Sounding(const std::string& name) {
  int n = 0;
  for (const RecordingSound::Effect& e : Sound::Recorder()->effects) n += e.name == name && !e.stopped;
  return n;
}

// The shipped mix: coin 3 voices (0.30 s long), tower_hit 2 (0.35 s), warn unnamed so 2 (0.30 s).
TEST_F(SoundTest, NoMoreThanAFewVoicesOfOneSoundSoundAtOnce) {
  struct Case {
    const char* what;
    const char* name;
    std::vector<int> perFrame;  // starts in each frame in turn
    float rise;                 // pitch step from one start to the next (a run of coins climbs)
    int started;                // voices the recorder was given
    int sounding;               // the most that sound at once, and at the end
  };
  const Case cases[] = {
      {"the payout's 15 coins, one a frame", "coin", std::vector<int>(15, 1), 0.05f, 15, 3},
      {"coins landing three to a frame", "coin", {3, 3, 3, 3, 3}, 0.05f, 15, 3},
      {"two robots hitting in one frame, then one more", "tower_hit", {2, 1}, 0.0f, 2, 2},
      {"three hits in three frames", "tower_hit", {1, 1, 1}, 0.0f, 3, 2},
      {"a sound the mix does not name", "warn", {1, 1, 1, 1}, 0.0f, 4, Sound::kDefaultVoices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    float pitch = 1.0f;
    for (int starts : c.perFrame) {
      for (int i = 0; i < starts; ++i, pitch += c.rise) Sound::Play(c.name, 1.0f, pitch);
      EXPECT_LE(Sounding(c.name), c.sounding);
      Frames(1);
    }
    const auto& heard = Sound::Recorder()->effects;
    EXPECT_EQ(int(heard.size()), c.started);
    EXPECT_EQ(Sounding(c.name), c.sounding);
    // The oldest make room: the newest (the top chime of a run) are heard out.
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_EQ(heard[i].stopped, int(i) < c.started - c.sounding) << i;
  }
}

TEST_F(SoundTest, AVoiceThatEndedMakesRoomAndTheMusicDucksUnderTheLoudOnes) {
  RecordingSound* rec = Sound::Recorder();
  Sound::PlayMusic("music_play");
  Sound::Play("throw");  // not a loud one: the music stays
  EXPECT_EQ(rec->musicGain, 1.0f);
  Sound::Play("tower_hit");
  EXPECT_EQ(rec->musicGain, 0.5f) << "at once, under the hit";
  RunFor(0.3);
  EXPECT_EQ(rec->musicGain, 0.5f) << "while it sounds";
  RunFor(0.1 + Sound::kDuckRelease / 2 + 0.05);
  EXPECT_EQ(rec->musicGain, 1.0f) << "back once it has ended";
  // The first hit has ended: two more sound together without stopping anything.
  Sound::Play("tower_hit");
  Frames(1);
  Sound::Play("tower_hit");
  for (const RecordingSound::Effect& e : rec->effects) EXPECT_FALSE(e.stopped) << e.name;
  EXPECT_THAT(Traced("sound"), ::testing::ElementsAre("throw", "tower_hit", "tower_hit", "tower_hit"));
}

// The music comes back as a swell, not a jump, once the last loud voice has ended; and a backend that comes in
// while the music is ducked (the window's mixer opening late) starts at the ducked level, not at full.
TEST_F(SoundTest, TheMusicRisesBackGraduallyAndALateBackendHearsTheDuck) {
  RecordingSound* rec = Sound::Recorder();
  Sound::PlayMusic("music_play");
  Sound::Play("tower_hit");
  RecordingSound late;
  Sound::SetBackend(&late);
  EXPECT_EQ(late.musicGain, 0.5f) << "the late backend plays the music at full under the hit";
  Sound::SetBackend(nullptr);
  std::vector<float> gains;
  RunFor(1.2, [&] { gains.push_back(rec->musicGain); });
  ASSERT_EQ(gains.back(), 1.0f);
  int between = 0;
  for (size_t i = 1; i < gains.size(); ++i) {
    EXPECT_GE(gains[i], gains[i - 1]) << i;
    EXPECT_LE(gains[i] - gains[i - 1], kFrame / Sound::kDuckRelease + 1e-4f) << "a jump at frame " << i;
    between += gains[i] > 0.5f && gains[i] < 1.0f;
  }
  EXPECT_GE(between, 5);
}

// A mono 16-bit WAV header saying `seconds` of sound at 22050 Hz (the samples themselves are not read).
std::string WavHeader(double seconds) {
  auto le = [](uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xff);
    return out;
  };
  const uint32_t data = uint32_t(seconds * 22050) * 2;
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) +
         le(2, 2) + le(16, 2) + "data" + le(data, 4);
}

TEST(SoundMixFileTest, AWrongEntryIsReportedAndGetsTheDefaults) {
  const TestFolder content("mix-content");
  content.Write("build.json", R"({"scenes": []})");
  content.Write("sounds/mix.json", R"({"sounds": {"beep": {"voices": "three"}, "chirp": {"voices": 1}}})");
  content.Write("sounds/beep.wav", WavHeader(1.0));
  content.Write("sounds/chirp.wav", WavHeader(1.0));
  LogCapture log;
  Harness run({.content = content.Path().string()});
  for (int i = 0; i < 3; ++i, run.Frames(1)) {
    Sound::Play("beep");
    Sound::Play("chirp");
  }
  EXPECT_EQ(Sounding("beep"), Sound::kDefaultVoices);
  EXPECT_EQ(Sounding("chirp"), 1);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_THAT(log.Errors()[0], ::testing::HasSubstr("\"beep\""));
}

// A duck out of 0..1 in the mix file is held to it: the music is never driven below silence or boosted.
TEST(SoundMixFileTest, ADuckOutOfRangeIsHeldBetweenSilenceAndFull) {
  const TestFolder content("mix-duck");
  content.Write("build.json", R"({"scenes": []})");
  content.Write("sounds/mix.json", R"({"sounds": {"boom": {"duck": -0.5}, "tick": {"duck": 3}}})");
  content.Write("sounds/boom.wav", WavHeader(1.0));
  content.Write("sounds/tick.wav", WavHeader(1.0));
  Harness run({.content = content.Path().string()});
  RecordingSound* rec = Sound::Recorder();
  Sound::Play("tick");
  run.Frames(1);
  EXPECT_EQ(rec->musicGain, 1.0f);
  Sound::Play("boom");
  run.Frames(1);
  EXPECT_EQ(rec->musicGain, 0.0f);
}

// A voice lasts as long as its file at the pitch it plays at: an octave up, a one-second sound is over in half
// a second, stops ducking the music and is not cut short again by the next voice of its sound.
TEST(SoundMixFileTest, AVoiceLastsAsLongAsItsFileAtItsPitch) {
  const TestFolder content("mix-pitch");
  content.Write("build.json", R"({"scenes": []})");
  content.Write("sounds/mix.json", R"({"sounds": {"boom": {"duck": 0.5, "voices": 1}}})");
  content.Write("sounds/boom.wav", WavHeader(1.0));
  for (const float pitch : {1.0f, 2.0f}) {
    SCOPED_TRACE(pitch);
    const bool over = pitch > 1.0f;  // at 0.6 s
    Harness run({.content = content.Path().string()});
    Sound::Play("boom", 1.0f, pitch);
    run.RunFor(0.6);
    EXPECT_EQ(Sound::Recorder()->musicGain > 0.5f, over) << "the music still ducked, or back too soon";
    Sound::Play("boom", 1.0f, pitch);
    ASSERT_EQ(Sound::Recorder()->effects.size(), 2u);
    EXPECT_EQ(Sound::Recorder()->effects[0].stopped, !over);
  }
}

// 16-bit samples of a mono WAV written by the synthesiser (a 44-byte header, then the samples).
std::vector<int16_t> Samples(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out;
  // Low byte first: 0x34 0x12 gives 0x1234. The uint8_t casts keep a negative char from spreading
  // its sign into the other byte, and an odd last byte is left out.
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    out.push_back(int16_t(uint8_t(bytes[i]) | (uint16_t(uint8_t(bytes[i + 1])) << 8)));
  return out;
}

TEST(SoundFilesTest, TheShippedSoundsAreWhatTheSynthesiserWrites) {
  const TestFolder out("synth");
  ASSERT_EQ(std::system((std::string(BOTYARD_SYNTH) + " " + out.Path().string()).c_str()), 0);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(out.Path())) {
    SCOPED_TRACE(e.path().filename().string());
    const std::filesystem::path shipped = std::filesystem::path(BOTYARD_CONTENT_DIR) / "sounds" / e.path().filename();
    ASSERT_TRUE(std::filesystem::exists(shipped)) << "a sound the synthesiser writes is not shipped";
    const std::vector<int16_t> fresh = Samples(e.path());
    const std::vector<int16_t> kept = Samples(shipped);
    // The loop below indexes both by the length of fresh, so unequal lengths must end the test
    // here.
    ASSERT_EQ(fresh.size(), kept.size());
    // Another maths library may round a sine a hair differently; a recipe change moves far more.
    int worst = 0;
    for (size_t i = 0; i < fresh.size(); ++i) worst = std::max(worst, std::abs(int(fresh[i]) - int(kept[i])));
    EXPECT_LE(worst, 2);
    ++files;
  }
  // An empty output folder would skip the loop and pass without comparing anything.
  EXPECT_GE(files, 15);
}

}  // namespace
}  // namespace botyard::test
