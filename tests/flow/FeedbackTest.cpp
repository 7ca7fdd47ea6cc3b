// What the player hears and feels over a whole won round (the expert autoplayer on the first level) and a whole
// lost round (nobody plays), in process: every effect with its volume and pitch through the recording sound
// backend, and every haptic impulse tied to the sound it came with.
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "flow/Feedback.h"
#include "flow/GameManager.h"
#include "platform/services/Haptics.h"
#include "platform/services/Sound.h"
#include "tests/autoplay/AutoplayFixture.h"

namespace botyard::test {
namespace {

// A moment's sound and haptic impulse are played together, the sound first: an impulse played while the
// sound's moment is under way is that sound's; any other (a landing coin's tap, the later taps of the win's
// series) is nobody's.
class MomentRecorder : public RecordingSound, public RecordingHaptics {
 public:
  struct Heard {
    std::string sound;
    float volume, pitch;
    std::optional<HapticPreset> haptic;
  };
  void PlayEffect(const std::string& name, float volume, float pitch, int voice) override {
    RecordingSound::PlayEffect(name, volume, pitch, voice);
    heard.push_back({name, volume, pitch, std::nullopt});
    open = true;
  }
  void Play(HapticPreset preset) override {
    RecordingHaptics::Play(preset);
    if (open && !heard.back().haptic) heard.back().haptic = preset;
    else loose.push_back(preset);
  }
  std::vector<Heard> heard;
  std::vector<HapticPreset> loose;
  bool open = false;  // a moment's sound was heard and its moment has not ended yet

 private:
  Subscription moments = Feedback::OnMoment.Subscribe([this](Moment) { open = false; });
};

// "light", "heavy"... or "none", so a failure says which.
std::string Kind(std::optional<HapticPreset> haptic) { return haptic ? HapticPresetName(*haptic) : "none"; }

constexpr int kSome = -1;  // at least once
constexpr int kAny = -2;   // the play decides

struct Cue {
  const char* sound;
  int won, lost;  // how often it is heard in each round
  std::optional<HapticPreset> haptic;
  float topPitch;  // 1: always as recorded; above 1: rising up to this with the moment's run
  bool rises;      // the won round hears it above 1
};

const Cue kCues[] = {
    {"throw", kSome, 0, std::nullopt, 1.0f, false},
    // +0.12 for each robot already on the hook (the expert catches one a throw)
    {"catch", kSome, 0, HapticPreset::LightImpact, 1.24f, false},
    {"park", kSome, 0, std::nullopt, 1.0f, false},
    {"match", kSome, 0, HapticPreset::MediumImpact, 1.0f, false},
    {"pop", kSome, kSome, std::nullopt, 1.0f, false},  // matched, or at the tower
    {"tower_hit", kAny, kSome, HapticPreset::MediumImpact, 1.0f, false},
    {"tower_break", 0, kSome, HapticPreset::HeavyImpact, 1.0f, false},
    {"coin", kSome, kAny, std::nullopt, 2.0f, true},  // up to an octave over a burst of coins
    {"win", 1, 0, HapticPreset::LightImpact, 1.0f, false},  // the first of five light taps
    {"loss", 0, 1, HapticPreset::HeavyImpact, 1.0f, false},
    {"chest_open", 0, 0, HapticPreset::LightImpact, 1.0f, false},
    {"warn", kAny, kAny, HapticPreset::LightImpact, 1.0f, false},
    {"button", kAny, kAny, std::nullopt, 1.0f, false},  // a control's click, no moment of its own
};

class FeedbackTest : public AutoplayGameTest {
 protected:
  ~FeedbackTest() override {
    Sound::SetBackend(nullptr);
    Haptics::SetBackend(nullptr);
  }
  // The first level played by `skill` to its end, and 10 s of the screens after it.
  void PlayRound(const std::string& skill, GameState end) {
    Start("Level1", skill, 1);
    Sound::SetBackend(&rec);
    Haptics::SetBackend(&rec);
    ASSERT_GT(TimeWhen([&] { return GameManager::Instance()->CheckState(end); }, 240.0), 0.0) << skill;
    RunFor(10.0);
  }
  void Expect(bool won) const {
    std::set<std::string> known;
    for (const Cue& cue : kCues) {
      SCOPED_TRACE(cue.sound);
      known.insert(cue.sound);
      int count = 0;
      float top = 0.0f;
      for (const MomentRecorder::Heard& h : rec.heard) {
        if (h.sound != cue.sound) continue;
        ++count;
        top = std::max(top, h.pitch);
        EXPECT_EQ(h.volume, 1.0f);
        EXPECT_GE(h.pitch, 1.0f);
        EXPECT_LE(h.pitch, cue.topPitch + 1e-4f);
        EXPECT_EQ(Kind(h.haptic), Kind(cue.haptic));
      }
      const int expected = won ? cue.won : cue.lost;
      if (expected == kSome) {
        EXPECT_GT(count, 0);
      } else if (expected != kAny) {
        EXPECT_EQ(count, expected);
      }
      if (won && cue.rises) {
        EXPECT_GT(top, 1.0f) << "the pitch rises";
      }
    }
    for (const MomentRecorder::Heard& h : rec.heard) EXPECT_TRUE(known.count(h.sound)) << h.sound;
    for (HapticPreset loose : rec.loose) EXPECT_EQ(Kind(loose), "light");
  }
  MomentRecorder rec;
};

TEST_F(FeedbackTest, AWonRoundSoundsAndTapsEachMomentOnce) {
  PlayRound("expert", GameState::Completed);
  Expect(true);
  EXPECT_GE(rec.loose.size(), 4u) << "the win's series taps four more times";
}

TEST_F(FeedbackTest, ALostRoundSoundsTheTowerAndTheLossOnceAndHitsHard) {
  PlayRound("none", GameState::GameOver);
  Expect(false);
}

}  // namespace
}  // namespace botyard::test
