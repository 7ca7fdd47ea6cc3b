// The window's mixer, run for real on SDL's disk audio driver: the file it writes is what a sound card
// would be given.
#include "platform/sdl/MixerSound.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/Harness.h"

namespace botyard {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

std::vector<int16_t> Samples(const fs::path& file, size_t skip) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out;
  for (size_t i = skip; i + 1 < bytes.size(); i += 2)
    out.push_back(int16_t(uint8_t(bytes[i]) | (uint16_t(uint8_t(bytes[i + 1])) << 8)));
  return out;
}

int Peak(const std::vector<int16_t>& s) {
  int top = 0;
  for (int16_t v : s) top = std::max(top, std::abs(int(v)));
  return top;
}

double Energy(const std::vector<int16_t>& s) {
  double e = 0;
  for (int16_t v : s) e += double(v) * double(v);
  return e;
}

// An environment variable set while it lives; the tests after it in this process see it as it was.
class Env {
 public:
  Env(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    setenv(name, value.c_str(), 1);
  }
  ~Env() {
    if (was_) setenv(name_, was_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// One second of what the mixer writes after `play` (the device is opened mono 16-bit, as the mixer asks).
std::vector<int16_t> Capture(const std::function<void(MixerSound&)>& play) {
  const TestFolder folder("mixer");
  const fs::path file = folder / "out.raw";
  const Env driver("SDL_AUDIODRIVER", "disk");
  const Env output("SDL_DISKAUDIOFILE", file.string());
  const uintmax_t bytes = uintmax_t(MixerSound::kRate) * 2;
  {
    MixerSound mixer(test::kShippedContent);
    EXPECT_TRUE(mixer.Open()) << SDL_GetError();
    if (!mixer.Open()) return {};
    play(mixer);
    // The driver writes in real time, a buffer every 46 ms.
    for (int i = 0; i < 1000; ++i) {
      std::error_code error;
      if (fs::file_size(file, error) >= bytes && !error) break;
      SDL_Delay(10);
    }
  }
  return Samples(file, 0);
}

TEST(MixerSoundTest, TheLoudestMomentStaysUnderFullScale) {
  // The payout's coins all at once, over the music, with a match and a hit: far more than the Sound service
  // ever lets through together.
  const std::vector<int16_t> out = Capture([](MixerSound& m) {
    m.PlayMusic("music_play");
    for (int k = 0; k < 15; ++k) m.PlayEffect("coin", 1.0f, std::pow(2.0f, float(k) / 14.0f), k + 1);
    m.PlayEffect("match", 1.0f, 1.0f, 20);
    m.PlayEffect("tower_hit", 1.0f, 1.0f, 21);
    m.PlayEffect("pop", 1.0f, 1.0f, 22);
  });
  ASSERT_GE(out.size(), size_t(MixerSound::kRate));
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](int16_t s) { return std::abs(int(s)) >= 32767; }), 0);
  EXPECT_LE(20 * std::log10(Peak(out) / 32768.0), -1.0);
  EXPECT_GE(20 * std::log10(Peak(out) / 32768.0), -3.0) << "loud, held at the limiter's ceiling";
}

TEST(MixerSoundTest, ALoneEffectPlaysAtItsOwnLevelAndTheMusicAtItsGain) {
  const int coin = Peak(Samples(fs::path(test::kShippedContent) / "sounds/coin.wav", 44));
  const std::vector<int16_t> alone = Capture([](MixerSound& m) { m.PlayEffect("coin", 1.0f, 1.0f, 1); });
  EXPECT_NEAR(Peak(alone), coin, 4) << "the headroom is given back exactly";
  const std::vector<int16_t> half = Capture([](MixerSound& m) { m.PlayEffect("coin", 0.5f, 1.0f, 1); });
  EXPECT_NEAR(Peak(half), coin / 2, 8);

  const std::vector<int16_t> music = Capture([](MixerSound& m) { m.PlayMusic("music_play"); });
  // Ducked while it plays, as the Sound service does under a loud effect.
  const std::vector<int16_t> ducked = Capture([](MixerSound& m) {
    m.PlayMusic("music_play");
    m.SetMusicGain(0.5f);
  });
  ASSERT_GT(Peak(music), 1000);
  EXPECT_NEAR(double(Peak(ducked)) / Peak(music), 0.5, 0.05);
}

TEST(MixerSoundTest, AStoppedVoiceFadesOutAndTheOthersPlayOn) {
  const double whole = Energy(Capture([](MixerSound& m) { m.PlayEffect("loss", 1.0f, 1.0f, 7); }));
  const double stopped = Energy(Capture([](MixerSound& m) {
    m.PlayEffect("loss", 1.0f, 1.0f, 7);
    m.StopEffect(8);  // no such voice: nothing stops
    m.StopEffect(7);
  }));
  const double kept = Energy(Capture([](MixerSound& m) {
    m.PlayEffect("loss", 1.0f, 1.0f, 7);
    m.StopEffect(8);
  }));
  ASSERT_GT(whole, 0.0);
  EXPECT_LT(stopped, 0.2 * whole);
  EXPECT_NEAR(kept / whole, 1.0, 0.2);
}

}  // namespace
}  // namespace botyard
