#include "flow/FrameTimeCode.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/Time.h"

namespace botyard {

namespace {

// Probabilities of a 0 in 1/2048ths, moved a 32nd of the way towards each bit seen.
constexpr uint32_t kOne = 1u << 11;
constexpr int kAdapt = 5;
constexpr uint32_t kTop = 1u << 24;
constexpr int kMostBits = 40;  // a number's length in bits: past any frame count or grid step

// How a number is coded: its length in bits (unary, each position with its own probability, in one of three
// contexts: the last number was 0, short or long), then its bits under the top one.
struct Model {
  std::array<std::array<uint16_t, kMostBits + 1>, 3> length;
  std::array<std::array<uint16_t, kMostBits>, kMostBits + 1> bits;
  int context = 0;
  Model() {
    for (auto& c : length) c.fill(uint16_t(kOne / 2));
    for (auto& c : bits) c.fill(uint16_t(kOne / 2));
  }
  void Saw(uint64_t v) { context = v == 0 ? 0 : v < 4 ? 1 : 2; }
};

uint64_t ZigZag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t UnZigZag(uint64_t u) { return int64_t(u >> 1) ^ -int64_t(u & 1); }

// The grid step count of a frame time on the grid, else -1.
int64_t GridSteps(float dt) {
  const double steps = std::round(double(dt) * double(Time::kFrameGrid));
  if (!(steps >= 1 && steps <= double(Time::kFrameGrid))) return -1;
  return Time::OnFrameGrid(int64_t(steps)) == dt ? int64_t(steps) : -1;
}

class Encoder {
 public:
  void Bit(uint16_t& p, int bit) {
    const uint32_t bound = (range_ >> 11) * p;
    if (!bit) {
      range_ = bound;
      p = uint16_t(p + ((kOne - p) >> kAdapt));
    } else {
      low_ += bound;
      range_ -= bound;
      p = uint16_t(p - (p >> kAdapt));
    }
    Normalize();
  }
  void Direct(uint32_t v, int count) {
    while (count-- > 0) {
      range_ >>= 1;
      if ((v >> count) & 1) low_ += range_;
      Normalize();
    }
  }
  void Number(Model& m, uint64_t v) {
    const uint64_t x = v + 1;
    int n = 0;
    while (n < 63 && (x >> (n + 1)) != 0) ++n;
    for (int i = 0; i < n; ++i) Bit(m.length[size_t(m.context)][size_t(i)], 1);
    Bit(m.length[size_t(m.context)][size_t(n)], 0);
    for (int i = n - 1; i >= 0; --i) Bit(m.bits[size_t(n)][size_t(i)], int((x >> i) & 1));
    m.Saw(v);
  }
  std::string Finish() {
    for (int i = 0; i < 5; ++i) ShiftLow();
    return out_;
  }

 private:
  void Normalize() {
    while (range_ < kTop) {
      range_ <<= 8;
      ShiftLow();
    }
  }
  void ShiftLow() {
    if (uint32_t(low_) < 0xff000000u || (low_ >> 32) != 0) {
      const uint8_t carry = uint8_t(low_ >> 32);
      uint8_t byte = cache_;
      do {
        out_.push_back(char(uint8_t(byte + carry)));
        byte = 0xff;
      } while (--pending_ != 0);
      cache_ = uint8_t(low_ >> 24);
    }
    ++pending_;
    low_ = (low_ & 0x00ffffffu) << 8;
  }
  uint64_t low_ = 0;
  uint32_t range_ = 0xffffffffu;
  uint8_t cache_ = 0;
  uint64_t pending_ = 1;
  std::string out_;
};

class Decoder {
 public:
  explicit Decoder(const std::string& in) : in_(in) {
    for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | Next();
  }
  // Whether every byte it took was there, and the code was one an encoder gives.
  bool Sound() const { return !over_ && first_ == 0; }
  int Bit(uint16_t& p) {
    const uint32_t bound = (range_ >> 11) * p;
    int bit;
    if (code_ < bound) {
      range_ = bound;
      p = uint16_t(p + ((kOne - p) >> kAdapt));
      bit = 0;
    } else {
      code_ -= bound;
      range_ -= bound;
      p = uint16_t(p - (p >> kAdapt));
      bit = 1;
    }
    Normalize();
    return bit;
  }
  uint32_t Direct(int count) {
    uint32_t v = 0;
    while (count-- > 0) {
      range_ >>= 1;
      int bit = 0;
      if (code_ >= range_) {
        code_ -= range_;
        bit = 1;
      }
      v = (v << 1) | uint32_t(bit);
      Normalize();
    }
    return v;
  }
  bool Number(Model& m, uint64_t& v) {
    int n = 0;
    while (Bit(m.length[size_t(m.context)][size_t(n)]))
      if (++n >= kMostBits) return false;
    uint64_t x = 1;
    for (int i = n - 1; i >= 0; --i) x = (x << 1) | uint64_t(Bit(m.bits[size_t(n)][size_t(i)]));
    v = x - 1;
    m.Saw(v);
    return Sound();
  }
  bool AtEnd() const { return at_ == in_.size(); }

 private:
  uint32_t Next() {
    if (at_ == 0 && !in_.empty()) first_ = uint8_t(in_[0]);
    if (at_ >= in_.size()) {
      over_ = true;
      return 0;
    }
    return uint8_t(in_[at_++]);
  }
  void Normalize() {
    while (range_ < kTop) {
      range_ <<= 8;
      code_ = (code_ << 8) | Next();
    }
  }
  const std::string& in_;
  size_t at_ = 0;
  uint32_t code_ = 0, range_ = 0xffffffffu;
  uint8_t first_ = 0;  // an encoder's first byte is always 0
  bool over_ = false;
};

struct Models {
  uint16_t onGrid = uint16_t(kOne / 2);
  Model step, frames;
};
}  // namespace

std::string FrameTimeCode::Encode(const Steps& steps) {
  Encoder e;
  Models m;
  int64_t last = 0;
  for (auto& [dt, count] : steps) {
    const int64_t grid = GridSteps(dt);
    e.Bit(m.onGrid, grid < 0);
    if (grid >= 0) {
      e.Number(m.step, ZigZag(grid - last));
      last = grid;
    } else {
      uint32_t bits;
      std::memcpy(&bits, &dt, sizeof bits);
      e.Direct(bits, 32);
    }
    e.Number(m.frames, uint64_t(count - 1));
  }
  return e.Finish();
}

bool FrameTimeCode::Decode(const std::string& bytes, uint64_t runs, Steps& out) {
  out.clear();
  if (runs > kMostRuns) return false;
  Decoder d(bytes);
  Models m;
  int64_t last = 0;
  for (uint64_t i = 0; i < runs; ++i) {
    float dt;
    if (!d.Bit(m.onGrid)) {
      uint64_t z;
      if (!d.Number(m.step, z) || z > uint64_t(4 * Time::kFrameGrid)) return false;
      last += UnZigZag(z);
      if (last < 1 || last > Time::kFrameGrid) return false;
      dt = Time::OnFrameGrid(last);
    } else {
      const uint32_t bits = d.Direct(32);
      std::memcpy(&dt, &bits, sizeof dt);
      // Written as bits only when off the grid: a frame time on it so written is no encoder's.
      if (GridSteps(dt) >= 0) return false;
    }
    uint64_t frames;
    if (!d.Number(m.frames, frames)) return false;
    out.emplace_back(dt, int64_t(frames + 1));
  }
  return d.Sound() && d.AtEnd();
}

}  // namespace botyard
