// botyard_synth OUTDIR: renders every sound of the game from its recipe below and writes OUTDIR/<name>.wav
// (16-bit mono PCM, 22050 Hz). Deterministic: the noise has a fixed seed, so the same code writes the same
// sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each recipe function makes a Buffer of floating-point samples and mixes tones (Note) and
// filtered noise (Hiss) into it through the two Play overloads, some adding an Echo at the end.
// The main function runs the recipes in turn, scales each result to its own peak in ToPcm and
// saves it with WriteWav. Samples add up without a limit while mixing, so volumes inside a recipe
// matter only relative to each other. The noise generator is the one piece of shared state, and
// main resets it before each recipe.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Saw };

// One sound being rendered. A looping track wraps whatever rings past its end back to its start, so the
// loop has no seam.
struct Buffer {
  // Mono samples at kRate, unclamped until ToPcm. The length is fixed here, so 12.0 seconds gives
  // 264600 samples.
  std::vector<double> s;
  bool loop = false;
  explicit Buffer(double seconds, bool looping = false) : s(size_t(seconds * kRate), 0.0), loop(looping) {}
  void Add(long i, double v) {
    const long n = long(s.size());
    // The remainder is taken twice because % keeps the sign in C++: with n = 10, i = -1 gives -1,
    // then 9. Without looping, samples outside the buffer are dropped. A looping buffer must not
    // be empty, or this divides by zero.
    if (loop) s[size_t(((i % n) + n) % n)] += v;
    else if (i >= 0 && i < n) s[size_t(i)] += v;
  }
};

// The phase counts cycles, not radians, and only its fraction is used, so it may grow without end.
// The square swings to 0.7 rather than 1, which puts its average power close to a full sine's.
double Osc(Wave w, double phase) {
  const double p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2.0 * kPi * p);
    case Wave::Triangle: return 4.0 * std::abs(p - 0.5) - 1.0;
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2.0 * p - 1.0;
  }
  return 0.0;
}

// A fixed-seed noise source: the same sequence on every run.
struct Noise {
  // Must never be 0: the shifts and XORs below would then give 0 for ever. From any other value
  // they never reach it.
  uint32_t state = 0x9e3779b9u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps 1 .. 2^32 - 1 to just inside -1 .. 1; a state of 2^31 gives 0.
    return double(state) / 2147483648.0 - 1.0;
  }
};
// Hisses in one recipe draw on this in turn, so adding, lengthening or reordering one changes the
// noise of those after it.
Noise gNoise;

// Recipes name only the fields they change, and the names must follow the order declared here.
// Both frequencies must be above zero, since the sweep takes their ratio.
struct Note {
  double start = 0, length = 0.2;  // seconds
  double from = 440, to = 440;     // Hz, swept exponentially over the length
  Wave wave = Wave::Sine;
  double volume = 0.5;
  double attack = 0.005;  // seconds
  double decay = 0;       // exponential fall per second after the attack (0: none)
  double release = 0.02;  // linear fade at the end
  double vibrato = 0;     // depth in semitones, at 5.5 Hz
};

void Play(Buffer& b, const Note& n) {
  const long first = long(n.start * kRate);
  const long count = long(n.length * kRate);
  double phase = 0;
  for (long i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const double k = n.length > 0 ? t / n.length : 0;
    // Equal times cover equal musical intervals: from 260 to 720 Hz, the halfway point is about
    // 433 Hz, not 490.
    double f = n.from * std::pow(n.to / n.from, k);
    // Twelve semitones double the frequency, so a depth of 0.8 sways it by up to about 4.7
    // percent.
    if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(2 * kPi * 5.5 * t) / 12.0);
    // The phase is summed step by step because the frequency changes; computing it as f * t would
    // bend the pitch wrongly during a sweep.
    phase += f / kRate;
    // The level climbs to 1 over the attack and falls from there: with a decay of 26 it is down to
    // about 0.07 after a further 0.1 s. An attack of 0 skips the division.
    double env = t < n.attack ? t / n.attack : std::exp(-n.decay * (t - n.attack));
    const double left = n.length - t;
    // The fade multiplies the envelope, so it also shapes sounds shorter than the release: a 0.006
    // s hiss with the default 0.01 s release starts from a factor of 0.6.
    if (left < n.release) env *= left / n.release;
    b.Add(first + i, n.volume * env * Osc(n.wave, phase));
  }
}

struct Hiss {
  double start = 0, length = 0.1;
  double volume = 0.3;
  double brightFrom = 0.5, brightTo = 0.5;  // one-pole low-pass factor, 0 dull .. 1 bright
  double attack = 0.002, decay = 0, release = 0.01;
  bool highPass = false;  // keep only the fizz above the low-pass (hats)
};

void Play(Buffer& b, const Hiss& h) {
  const long first = long(h.start * kRate);
  const long count = long(h.length * kRate);
  double low = 0;
  for (long i = 0; i < count; ++i) {
    const double t = double(i) / kRate;
    const double k = h.length > 0 ? t / h.length : 0;
    // The lower bound keeps the filter moving, and at 1 it passes the noise unchanged.
    const double a = std::clamp(h.brightFrom + (h.brightTo - h.brightFrom) * k, 0.001, 1.0);
    const double x = gNoise.Next();
    // Moves a fraction of the way to the new sample each time, so a small factor smooths out the
    // quick changes and sounds duller and quieter.
    low += a * (x - low);
    const double v = h.highPass ? x - low : low;
    double env = t < h.attack ? t / h.attack : std::exp(-h.decay * (t - h.attack));
    const double left = h.length - t;
    if (left < h.release) env *= left / h.release;
    b.Add(first + i, h.volume * env * v);
  }
}

// Note 69 is 440 Hz and 12 steps make an octave, so 81 gives 880 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A feedback echo, for a little room around the chimes.
void Echo(Buffer& b, double delay, double feedback) {
  // Call this after the Plays, as it repeats only what is already mixed. Going forward in place,
  // it reads samples that already hold earlier echoes, so a feedback of 0.25 gives repeats at
  // 0.25, 0.0625 and so on until the buffer ends.
  const size_t d = size_t(delay * kRate);
  for (size_t i = d; i < b.s.size(); ++i) b.s[i] += feedback * b.s[i - d];
}

std::vector<int16_t> ToPcm(const Buffer& b, double peak) {
  // A tiny floor instead of 0, so a silent buffer gives zeros rather than a division by zero.
  double top = 1e-9;
  for (double v : b.s) top = std::max(top, std::abs(v));
  std::vector<int16_t> out(b.s.size());
  // The loudest sample lands exactly on the peak: 0.6 becomes 19660. The clamp matters only for a
  // peak above 1, which would overflow 16 bits.
  for (size_t i = 0; i < b.s.size(); ++i) out[i] = int16_t(std::lround(std::clamp(b.s[i] / top * peak, -1.0, 1.0) * 32767.0));
  return out;
}

// Low byte first whatever the machine's own byte order, as WAV requires.
void Put32(std::ofstream& f, uint32_t v) {
  for (int i = 0; i < 4; ++i) f.put(char((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& f, uint16_t v) {
  f.put(char(v & 0xff));
  f.put(char(v >> 8));
}

// G.711 mu-law: a 16-bit sample in 8 bits, finer near silence than at full level.
uint8_t MuLaw(int16_t sample) {
  constexpr int kBias = 0x84, kClip = 32635;
  int v = sample;
  const int sign = v < 0 ? 0x80 : 0;
  v = std::min(sign ? -v : v, kClip) + kBias;
  int exponent = 7;
  for (int mask = 0x4000; (v & mask) == 0 && exponent > 0; mask >>= 1) --exponent;
  const int mantissa = (v >> (exponent + 3)) & 0x0f;
  return uint8_t(~(sign | (exponent << 4) | mantissa));
}

// The music in mu-law (8 bits a sample, half the bytes of PCM): the page downloads every track, and a
// looping synth track loses nothing a player hears. Effects stay 16-bit PCM (they are short, and pitched).
bool WriteMuLawWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t bytes = uint32_t(pcm.size());
  const uint32_t padded = bytes + (bytes & 1);
  f.write("RIFF", 4);
  Put32(f, 4 + (8 + 18) + (8 + 4) + 8 + padded);
  f.write("WAVEfmt ", 8);
  Put32(f, 18);
  Put16(f, 7);  // mu-law
  Put16(f, 1);  // mono
  Put32(f, kRate);
  Put32(f, kRate);
  Put16(f, 1);
  Put16(f, 8);
  Put16(f, 0);  // no extra format bytes
  f.write("fact", 4);
  Put32(f, 4);
  Put32(f, uint32_t(pcm.size()));
  f.write("data", 4);
  Put32(f, bytes);
  for (int16_t v : pcm) f.put(char(MuLaw(v)));
  if (bytes & 1) f.put(0);
  return bool(f);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t bytes = uint32_t(pcm.size() * 2);
  f.write("RIFF", 4);
  // The size leaves out the 8 bytes before it: 36 bytes of the 44-byte header remain, then the
  // samples.
  Put32(f, 36 + bytes);
  f.write("WAVEfmt ", 8);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 1);  // mono
  Put32(f, kRate);
  // Bytes per second, then bytes per sample frame and bits per sample; all three must change
  // together with the sample format or channel count.
  Put32(f, kRate * 2);
  Put16(f, 2);
  Put16(f, 16);
  f.write("data", 4);
  Put32(f, bytes);
  for (int16_t v : pcm) Put16(f, uint16_t(v));
  return bool(f);
}

// ---- The recipes -----------------------------------------------------------------------------------------

Buffer Throw() {
  Buffer b(0.32);
  Play(b, Hiss{.length = 0.32, .volume = 0.8, .brightFrom = 0.05, .brightTo = 0.5, .attack = 0.06, .decay = 6});
  Play(b, Note{.length = 0.3, .from = 260, .to = 720, .wave = Wave::Triangle, .volume = 0.18, .attack = 0.04, .decay = 5});
  return b;
}

Buffer Catch() {
  Buffer b(0.2);
  Play(b, Hiss{.length = 0.012, .volume = 0.5, .brightFrom = 0.9, .brightTo = 0.9});
  Play(b, Note{.length = 0.18, .from = 1200, .to = 1150, .volume = 0.6, .decay = 26});
  Play(b, Note{.start = 0.015, .length = 0.16, .from = 1800, .to = 1790, .volume = 0.35, .decay = 30});
  return b;
}

Buffer Park() {
  Buffer b(0.18);
  Play(b, Note{.length = 0.16, .from = 190, .to = 105, .volume = 0.9, .attack = 0.002, .decay = 22});
  Play(b, Hiss{.length = 0.05, .volume = 0.4, .brightFrom = 0.15, .brightTo = 0.05, .decay = 40});
  return b;
}

Buffer Match() {
  Buffer b(0.6);
  const int notes[] = {88, 91, 96};  // E6, G6, C7
  for (int i = 0; i < 3; ++i)
    Play(b, Note{.start = 0.06 * i, .length = 0.4, .from = Midi(notes[i]), .to = Midi(notes[i]),
                 .wave = Wave::Triangle, .volume = 0.5, .decay = 9});
  Echo(b, 0.09, 0.25);
  return b;
}

Buffer Pop() {
  Buffer b(0.09);
  Play(b, Note{.length = 0.08, .from = 480, .to = 1150, .volume = 0.8, .attack = 0.002, .decay = 30});
  return b;
}

Buffer TowerHit() {
  Buffer b(0.35);
  Play(b, Note{.length = 0.32, .from = 130, .to = 55, .volume = 1.0, .attack = 0.002, .decay = 9});
  Play(b, Hiss{.length = 0.14, .volume = 0.6, .brightFrom = 0.3, .brightTo = 0.05, .decay = 20});
  return b;
}

Buffer TowerBreak() {
  Buffer b(1.0);
  Play(b, Hiss{.length = 0.95, .volume = 0.9, .brightFrom = 0.6, .brightTo = 0.03, .attack = 0.003, .decay = 4});
  Play(b, Note{.length = 0.9, .from = 95, .to = 38, .volume = 0.9, .decay = 4});
  for (int i = 0; i < 6; ++i)
    Play(b, Hiss{.start = 0.12 + 0.11 * i, .length = 0.03, .volume = 0.35 - 0.04 * i, .brightFrom = 0.7, .brightTo = 0.4, .decay = 60});
  return b;
}

Buffer Coin() {
  Buffer b(0.3);
  Play(b, Note{.length = 0.06, .from = Midi(91), .to = Midi(91), .wave = Wave::Square, .volume = 0.25, .release = 0.005});
  Play(b, Note{.start = 0.06, .length = 0.24, .from = Midi(96), .to = Midi(96), .wave = Wave::Square, .volume = 0.25, .decay = 10});
  return b;
}

Buffer Win() {
  Buffer b(1.3);
  const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    // Notes start 0.12 s apart but last 0.16 s, so they overlap slightly; the last rings from 0.36
    // to 1.26 s, inside the 1.3 s buffer.
    const double len = i == 3 ? 0.9 : 0.16;
    Play(b, Note{.start = 0.12 * i, .length = len, .from = Midi(notes[i]), .to = Midi(notes[i]), .wave = Wave::Square,
                 .volume = 0.3, .decay = i == 3 ? 2.5 : 6, .vibrato = i == 3 ? 0.15 : 0});
    Play(b, Note{.start = 0.12 * i, .length = len, .from = Midi(notes[i] - 12), .to = Midi(notes[i] - 12),
                 .wave = Wave::Triangle, .volume = 0.3, .decay = i == 3 ? 2.5 : 6});
  }
  Echo(b, 0.11, 0.2);
  return b;
}

Buffer Loss() {
  Buffer b(1.5);
  const int notes[] = {67, 66, 65, 64};  // G4 F#4 F4 E4, each a little longer
  double t = 0;
  for (int i = 0; i < 4; ++i) {
    // The first three notes stop 0.02 s before the next, as the step is 0.24 s. The last is held
    // and sinks by about half a semitone.
    const double len = i == 3 ? 0.8 : 0.22;
    Play(b, Note{.start = t, .length = len, .from = Midi(notes[i]), .to = Midi(notes[i]) * (i == 3 ? 0.97 : 1.0),
                 .wave = Wave::Triangle, .volume = 0.55, .attack = 0.02, .decay = i == 3 ? 1.8 : 3, .release = 0.06,
                 .vibrato = i == 3 ? 0.35 : 0.1});
    t += 0.24;
  }
  return b;
}

Buffer Button() {
  Buffer b(0.06);
  Play(b, Note{.length = 0.05, .from = 950, .to = 700, .volume = 0.6, .attack = 0.001, .decay = 60});
  Play(b, Hiss{.length = 0.006, .volume = 0.4, .brightFrom = 0.9, .brightTo = 0.9});
  return b;
}

Buffer ChestOpen() {
  Buffer b(0.8);
  Play(b, Note{.length = 0.28, .from = 190, .to = 260, .wave = Wave::Saw, .volume = 0.25, .attack = 0.03, .decay = 3, .vibrato = 0.8});
  // The chime begins at 0.26 s, just before the creak ends at 0.28 s.
  const int notes[] = {91, 96, 100};  // G6 C7 E7
  for (int i = 0; i < 3; ++i)
    Play(b, Note{.start = 0.26 + 0.06 * i, .length = 0.35, .from = Midi(notes[i]), .to = Midi(notes[i]),
                 .wave = Wave::Triangle, .volume = 0.35, .decay = 9});
  Echo(b, 0.08, 0.25);
  return b;
}

Buffer Warn() {
  Buffer b(0.3);
  for (int i = 0; i < 2; ++i)
    Play(b, Note{.start = 0.14 * i, .length = 0.09, .from = 880, .to = 880, .wave = Wave::Square, .volume = 0.35, .release = 0.01});
  return b;
}

// Play music: a four-bar loop of sixteen beats, bass on the beats, chords off the beat, hats on the eighths
// and a plucked arpeggio on top. Each world plays its own groove: key, tempo and instruments.
struct Groove {
  double beat = 0.5;  // seconds
  int roots[4];       // the bass note of each bar
  int chords[4][3];
  int arpeggio[8];    // which note of the bar's chord each eighth plucks, an octave up
  Wave bass = Wave::Triangle, chord = Wave::Square, lead = Wave::Triangle;
  double chordVolume = 0.07, leadVolume = 0.12, hats = 1.0;
  double leadDecay = 12;
  int leadOctaves = 1;
};

Buffer MusicPlay(const Groove& g) {
  const double beat = g.beat;
  Buffer b(16 * beat, true);
  for (int bar = 0; bar < 4; ++bar) {
    const double t0 = bar * 4 * beat;
    for (int k = 0; k < 4; ++k) {
      Play(b, Note{.start = t0 + k * beat, .length = 0.42, .from = Midi(g.roots[bar]), .to = Midi(g.roots[bar]),
                   .wave = g.bass, .volume = 0.55, .decay = 5});
      if (k % 2 == 1)
        for (int n : g.chords[bar])
          Play(b, Note{.start = t0 + k * beat, .length = 0.3, .from = Midi(n), .to = Midi(n), .wave = g.chord,
                       .volume = g.chordVolume, .decay = 8});
    }
    for (int e = 0; e < 8; ++e) {
      Play(b, Hiss{.start = t0 + e * beat / 2, .length = 0.05, .volume = (e % 2 ? 0.12 : 0.2) * g.hats,
                   .brightFrom = 0.3, .brightTo = 0.3, .decay = 70, .highPass = true});
      const int n = g.chords[bar][g.arpeggio[e]] + 12 * g.leadOctaves;
      Play(b, Note{.start = t0 + e * beat / 2, .length = 0.22, .from = Midi(n), .to = Midi(n), .wave = g.lead,
                   .volume = g.leadVolume, .decay = g.leadDecay});
    }
  }
  return b;
}

// Scrap Meadow: 120 beats a minute in C: C, A minor, F, G.
const Groove kMeadow{.roots = {48, 45, 41, 43},  // C3 A2 F2 G2
                     .chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
                     .arpeggio = {0, 1, 2, 0, 1, 2, 0, 1}};
// Dune Depot: brisker, 132 a minute in D, a reedy square lead over soft chords.
const Groove kDunes{.beat = 60.0 / 132, .roots = {50, 47, 43, 45},  // D3 B2 G2 A2
                    .chords = {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64}},
                    .arpeggio = {0, 2, 1, 2, 0, 2, 1, 2}, .chord = Wave::Triangle, .lead = Wave::Square,
                    .chordVolume = 0.1, .leadVolume = 0.08};
// Frost Works: slower, 104 a minute in A minor, all sines: a bell two octaves up and quiet hats.
const Groove kFrost{.beat = 60.0 / 104, .roots = {45, 41, 48, 43},  // A2 F2 C3 G2
                    .chords = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}},
                    .arpeggio = {0, 1, 2, 1, 0, 1, 2, 1}, .bass = Wave::Sine, .chord = Wave::Sine,
                    .lead = Wave::Sine, .chordVolume = 0.12, .leadVolume = 0.16, .hats = 0.5, .leadDecay = 6,
                    .leadOctaves = 2};
// Neon Junction: fast, 140 a minute in E minor, square bass and a bright saw on the chords.
const Groove kNeon{.beat = 60.0 / 140, .roots = {40, 36, 43, 38},  // E2 C2 G2 D2
                   .chords = {{64, 67, 71}, {60, 64, 67}, {62, 67, 71}, {62, 66, 69}},
                   .arpeggio = {0, 1, 2, 1, 2, 1, 0, 1}, .bass = Wave::Square, .chord = Wave::Saw,
                   .lead = Wave::Square, .chordVolume = 0.05, .leadVolume = 0.08, .hats = 1.3};
// Lava Foundry: heavy, 96 a minute in D minor, a saw bass that rumbles under low plucks.
const Groove kLava{.beat = 60.0 / 96, .roots = {38, 34, 43, 45},  // D2 Bb1 G2 A2
                   .chords = {{62, 65, 69}, {58, 62, 65}, {55, 58, 62}, {57, 61, 64}},
                   .arpeggio = {0, 0, 1, 2, 0, 0, 1, 2}, .bass = Wave::Saw, .leadVolume = 0.14, .hats = 0.8,
                   .leadDecay = 9, .leadOctaves = 0};

// Screen music: slow and soft, two long pads with a bell now and then.
Buffer MusicMenu() {
  Buffer b(12.0, true);
  const int chords[][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}};  // A minor, F, G
  // Each pad lasts 4.6 s on a 4 s step, so neighbours cross-fade. The last runs to 12.6 s, and its
  // final 0.6 s wraps round under the first chord.
  for (int c = 0; c < 3; ++c)
    for (int n : chords[c])
      Play(b, Note{.start = 4.0 * c, .length = 4.6, .from = Midi(n), .to = Midi(n), .wave = Wave::Sine, .volume = 0.18,
                   .attack = 0.8, .release = 1.2, .vibrato = 0.05});
  // Two bells per chord, the last ending at 11.9 s, before the loop point.
  const int bells[] = {76, 72, 79, 74, 71, 76};
  for (int i = 0; i < 6; ++i)
    Play(b, Note{.start = 0.5 + 2.0 * i, .length = 1.4, .from = Midi(bells[i]), .to = Midi(bells[i]), .wave = Wave::Sine,
                 .volume = 0.12, .decay = 3});
  return b;
}

struct Recipe {
  const char* name;
  std::function<Buffer()> make;
  double peak;  // loudness after normalising (effects sit under the music or above it)
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: botyard_synth OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const Recipe recipes[] = {
      {"throw", Throw, 0.6},          {"catch", Catch, 0.7},       {"park", Park, 0.6},
      {"match", Match, 0.75},         {"pop", Pop, 0.6},           {"tower_hit", TowerHit, 0.85},
      {"tower_break", TowerBreak, 0.9}, {"coin", Coin, 0.5},       {"win", Win, 0.8},
      {"loss", Loss, 0.75},           {"button", Button, 0.5},     {"chest_open", ChestOpen, 0.7},
      {"warn", Warn, 0.55},           {"music_play", [] { return MusicPlay(kMeadow); }, 0.5},
      {"music_play_dunes", [] { return MusicPlay(kDunes); }, 0.5},
      {"music_play_frost", [] { return MusicPlay(kFrost); }, 0.5},
      {"music_play_neon", [] { return MusicPlay(kNeon); }, 0.5},
      {"music_play_lava", [] { return MusicPlay(kLava); }, 0.5}, {"music_menu", MusicMenu, 0.45},
  };
  for (const Recipe& r : recipes) {
    gNoise = Noise();  // each sound's noise starts from the seed, so one recipe's change leaves the others be
    const std::string name = r.name;
    const auto write = name.rfind("music_", 0) == 0 ? WriteMuLawWav : WriteWav;
    if (!write(out / (name + ".wav"), ToPcm(r.make(), r.peak))) {
      std::fprintf(stderr, "botyard_synth: cannot write %s\n", (out / r.name).string().c_str());
      return 1;
    }
  }
  return 0;
}
