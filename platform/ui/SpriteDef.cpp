/*
 * Reads sprite definitions from JSON, checks them and draws their shapes into RGBA pixels.
 * FromJson refuses bad values through the LoadContext and settles size and slice borders, and
 * Rasterise then paints the checked definition. Each shape is a signed distance in pixels,
 * negative inside, which the local Canvas turns into edge coverage and blends layer over layer. A
 * png sprite takes another path: only its header is read here, for the size, and Rasterise gives
 * an empty image for it.
 */
#include "platform/ui/SpriteDef.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Record.h"

namespace botyard {

namespace {

using nlohmann::json;

constexpr int kMaxSpriteSide = 4096;
const glm::vec4 kCoinGold{1.0f, 0.76f, 0.18f, 1.0f};

std::string FormatNumber(float v) {
  std::string text = std::to_string(v);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Softens an edge over one pixel: a distance of -0.5 or less is fully covered, 0 is half covered
// and 0.5 or more is not covered.
float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance to a box around the origin with rounded corners; the radius is held to the
// shorter half side, and 0 gives sharp corners. With half (10, 5), radius 2 and p (10, 0), q is
// (2, -3), so the result is 2 + 0 - 2 = 0: on the edge.
float RoundBoxDistance(glm::vec2 p, glm::vec2 half, float radius) {
  radius = std::min(radius, std::min(half.x, half.y));
  glm::vec2 q = glm::abs(p) - half + radius;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float CircleDistance(glm::vec2 p, float radius) { return glm::length(p) - radius; }

// A star with its first point straight up; the plane is folded into one half-sector by symmetry, where the
// outline is a single segment from an outer to an inner corner.
float StarDistance(glm::vec2 p, float outer, float inner, int points) {
  const float half = glm::pi<float>() / float(points);
  // With x and y swapped, atan2 measures clockwise from straight up, where the first point lies.
  float angle = std::atan2(p.x, p.y);
  // Wraps the angle into one sector, then mirrors the sector's second half onto its first. With
  // five points a sector is 72°: 100° wraps to 28° and stays, 60° mirrors to 12°. The floor also
  // brings negative angles into range.
  angle -= 2.0f * half * std::floor(angle / (2.0f * half));
  if (angle > half) angle = 2.0f * half - angle;
  glm::vec2 q = glm::length(p) * glm::vec2(std::cos(angle), std::sin(angle));
  glm::vec2 a{outer, 0.0f};
  glm::vec2 b = inner * glm::vec2(std::cos(half), std::sin(half));
  glm::vec2 edge = b - a;
  glm::vec2 w = q - a;
  float t = glm::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
  float distance = glm::length(w - edge * t);
  // The cross product tells the side of the segment. For the star's centre w is (-outer, 0), which
  // makes it positive, so positive means inside.
  bool inside = edge.x * w.y - edge.y * w.x > 0.0f;
  return inside ? -distance : distance;
}

// Premultiplied float pixels, painted layer over layer.
class Canvas {
 public:
  explicit Canvas(glm::ivec2 size) : size_(size), pixels_(size_t(size.x) * size_t(size.y), glm::vec4(0.0f)) {}

  // Paints colour(p) where distance(p) < 0; p is the pixel centre relative to the image centre, y up.
  template <class Distance, class Colour>
  void Paint(Distance distance, Colour colour) {
    const glm::vec2 centre = glm::vec2(size_) * 0.5f;
    for (int y = 0; y < size_.y; ++y) {
      for (int x = 0; x < size_.x; ++x) {
        // Row 0 is the top of the image while p has y up, so y is flipped. In a 4×4 image, pixel
        // (0, 0) gets p = (-1.5, 1.5).
        glm::vec2 p{float(x) + 0.5f - centre.x, centre.y - (float(y) + 0.5f)};
        float cover = Coverage(distance(p));
        if (cover <= 0.0f) continue;
        glm::vec4 c = colour(p);
        float a = c.w * cover;
        glm::vec4& dst = pixels_[size_t(y) * size_t(size_.x) + size_t(x)];
        // The new layer goes over the old one: it adds its premultiplied colour, and what lies
        // below keeps the share 1 - a. Half cover over an opaque pixel gives alpha 0.5 + 0.5 = 1.
        dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
      }
    }
  }
  template <class Distance>
  void Paint(Distance distance, glm::vec4 colour) {
    Paint(distance, [colour](glm::vec2) { return colour; });
  }

  SpriteImage ToImage(glm::vec4 emptyColour) const {
    SpriteImage image;
    image.size = size_;
    image.rgba.resize(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      glm::vec4 p = pixels_[i];
      // Undoes the premultiplication. Pixels with next to no alpha take emptyColour, which avoids
      // a division by zero and keeps black from bleeding into the edges when the image is drawn
      // with filtering.
      glm::vec3 rgb = p.w > 1e-4f ? glm::vec3(p) / p.w : glm::vec3(emptyColour);
      glm::vec4 straight{glm::clamp(rgb, 0.0f, 1.0f), glm::clamp(p.w, 0.0f, 1.0f)};
      for (int c = 0; c < 4; ++c) image.rgba[i * 4 + size_t(c)] = std::uint8_t(std::lround(straight[c] * 255.0f));
    }
    return image;
  }

 private:
  glm::ivec2 size_;
  std::vector<glm::vec4> pixels_;
};

// A factor above 1 brightens, so the result is clamped; alpha is kept.
glm::vec4 Shade(glm::vec4 colour, float factor) {
  return {glm::clamp(glm::vec3(colour) * factor, 0.0f, 1.0f), colour.w};
}
glm::vec4 Lighten(glm::vec4 colour, float amount) {
  return {glm::mix(glm::vec3(colour), glm::vec3(1.0f), amount), colour.w};
}

// A gold disc: darker rim, a bright bevel line inside it, a softly lit face and an embossed star.
void PaintCoin(Canvas& canvas, const SpriteDef& def) {
  // Half a pixel is held back so that the soft edge fits inside the image: a 64 pixel coin gets a
  // radius of 31.5.
  const float radius = float(std::min(def.size.x, def.size.y)) * 0.5f - 0.5f;
  const float faceRadius = radius * 0.82f;
  const glm::vec4 base = def.color;
  canvas.Paint([&](glm::vec2 p) { return CircleDistance(p, radius); }, Shade(base, 0.78f));
  canvas.Paint([&](glm::vec2 p) { return std::abs(CircleDistance(p, faceRadius)) - radius * 0.03f; },
               Lighten(base, 0.55f));
  // The face stops at the bevel line's inner edge so as not to paint over it. Its light grows
  // towards the upper left: at p = (-radius / 2, radius / 2) the factor is 1.12.
  canvas.Paint([&](glm::vec2 p) { return CircleDistance(p, faceRadius - radius * 0.03f); },
               [&](glm::vec2 p) { return Shade(base, 1.0f + 0.12f * (p.y - p.x) / radius); });
  const float starOuter = radius * 0.5f;
  const float starInner = starOuter * 0.48f;
  // Points to the lower right, since y is up, and is at least one pixel long so that small coins
  // show the relief too.
  const glm::vec2 emboss = glm::vec2(1.0f, -1.0f) * std::max(1.0f, radius * 0.035f);
  auto star = [&](glm::vec2 offset) {
    return [=](glm::vec2 p) { return StarDistance(p - offset, starOuter, starInner, 5); };
  };
  // The order makes the relief: a dark star to the lower right and a light one to the upper left,
  // then the middle star covers all but their thin rims.
  canvas.Paint(star(emboss), Shade(base, 0.62f));
  canvas.Paint(star(-emboss), Lighten(base, 0.6f));
  canvas.Paint(star(glm::vec2(0.0f)), Shade(base, 0.93f));
}

}  // namespace

BOTYARD_ENUM_NAMES(SpriteShape, "rect", "roundedRect", "circle", "ring", "star", "coin", "png");

template <>
struct FieldCodec<SpriteSlice> {
  static void Read(SpriteSlice& out, const json& j, LoadContext& ctx) {
    auto pixels = [](const json& v) { return v.is_number() && v.get<float>() >= 0.0f; };
    if (pixels(j)) out.pixels = glm::vec4(j.get<float>());
    else if (j.is_array() && j.size() == 4 && std::all_of(j.begin(), j.end(), pixels))
      out.pixels = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    else return ctx.Error("slice is a number or [left, bottom, right, top] of pixels, none negative");
    // Set only after a good value, and for zeros too: an authored slice of 0 keeps FromJson from
    // deriving one.
    out.authored = true;
  }
  // The four-value form is written even if a single number was read.
  static json Write(const SpriteSlice& s) {
    return json::array({s.pixels[0], s.pixels[1], s.pixels[2], s.pixels[3]});
  }
  static std::string Name() { return "pixels, or [left, bottom, right, top]"; }
};

template <>
struct FieldCodec<std::filesystem::path> {
  static void Read(std::filesystem::path& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Error("expected a file name");
  }
  static json Write(const std::filesystem::path& p) { return p.string(); }
  static std::string Name() { return "file name"; }
};

// Every field is strict: a sprite with a bad value is refused whole rather than drawn half right.
BOTYARD_RECORD(SpriteDef) {
  r.Required("shape", &SpriteDef::shape);
  r.Strict("size", &SpriteDef::size);
  r.Strict("color", &SpriteDef::color);
  r.Strict("radius", &SpriteDef::radius);
  r.Strict("borderWidth", &SpriteDef::borderWidth);
  r.Strict("borderColor", &SpriteDef::borderColor);
  r.Strict("thickness", &SpriteDef::thickness);
  r.Strict("points", &SpriteDef::points);
  r.Strict("innerRatio", &SpriteDef::innerRatio);
  r.Strict("slice", &SpriteDef::slice);
  r.Strict("file", &SpriteDef::file);
}

// Both coordinates must lie within size, as the index is not checked; row 0 is the top one.
glm::vec4 SpriteImage::At(int x, int y) const {
  size_t i = (size_t(y) * size_t(size.x) + size_t(x)) * 4;
  return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

// Does not go through FromJson, so the size is taken as given and no slice is derived.
SpriteDef SpriteDef::White(const std::string& name, glm::ivec2 size) {
  SpriteDef def;
  def.name = name;
  def.shape = SpriteShape::Rect;
  def.size = size;
  return def;
}

std::optional<SpriteDef> SpriteDef::FromJson(const std::string& name, const json& value,
                                             const std::filesystem::path& folder, LoadContext& ctx) {
  auto where = ctx.Where(name);
  SpriteDef def;
  def.name = name;
  // The coin's gold is its default colour; an authored colour replaces it.
  if (value.is_object() && value.contains("shape") && value["shape"] == "coin") def.color = kCoinGold;
  if (!ReadRecord(def, value, ctx)) return std::nullopt;
  auto refuse = [&](const char* field, const std::string& what) {
    auto w = ctx.Where(std::string(".") + field);
    ctx.Error(what);
    return std::nullopt;
  };

  if (def.shape == SpriteShape::Png) {
    if (def.file.empty()) return refuse("file", "a png sprite needs a file");
    // Joined only after the check for an empty name, because a folder joined with an empty name is
    // no longer empty.
    def.file = folder / def.file;
    auto size = ReadPngSize(def.file);
    if (!size) return refuse("file", "cannot read the PNG header of " + def.file.string());
    // The size in the header replaces an authored one, and the slice limits below use it.
    def.size = *size;
  } else if (def.size.x < 1 || def.size.y < 1 || def.size.x > kMaxSpriteSide || def.size.y > kMaxSpriteSide) {
    return refuse("size", "size must be [width, height] in whole pixels from 1 to " + std::to_string(kMaxSpriteSide));
  }

  const float maxSide = float(std::max(def.size.x, def.size.y));
  const struct {
    const char* field;
    float value, min, max;
  } ranges[] = {{"radius", def.radius, 0.0f, maxSide},
                {"borderWidth", def.borderWidth, 0.0f, maxSide},
                {"thickness", def.thickness, 0.5f, maxSide},
                {"innerRatio", def.innerRatio, 0.05f, 1.0f},
                {"points", float(def.points), 3.0f, 64.0f}};
  // Only fields present in the JSON are checked, so a default that does not fit a small sprite is
  // not refused. Testing for "not in range" also refuses NaN, which fails both comparisons.
  for (const auto& r : ranges)
    if (value.contains(r.field) && !(r.value >= r.min && r.value <= r.max))
      return refuse(r.field, std::string(r.field) + " must be from " + FormatNumber(r.min) + " to " + FormatNumber(r.max));

  // Without an authored slice the borders must hold the corner and the outline, in whole pixels:
  // radius 12.5 and border 2 give 15 a side. On a sprite 20 pixels wide, the limits below then cut
  // left and right to 10.
  if (!def.slice.authored && (def.shape == SpriteShape::RoundedRect || def.shape == SpriteShape::Rect))
    def.slice.pixels = glm::vec4(std::ceil(def.radius + def.borderWidth));
  // Borders that overlap would make the middle negative.
  def.slice.pixels.x = std::min(def.slice.pixels.x, def.size.x * 0.5f);
  def.slice.pixels.z = std::min(def.slice.pixels.z, def.size.x * 0.5f);
  def.slice.pixels.y = std::min(def.slice.pixels.y, def.size.y * 0.5f);
  def.slice.pixels.w = std::min(def.slice.pixels.w, def.size.y * 0.5f);
  return def;
}

SpriteImage SpriteDef::Rasterise() const {
  if (shape == SpriteShape::Png) return {};
  Canvas canvas(size);
  const glm::vec2 half = glm::vec2(size) * 0.5f;
  const float radiusOfDisc = std::min(half.x, half.y);
  // Paints the whole shape in the border colour, then the fill over it. Adding borderWidth to the
  // distance shrinks the fill: with a border of 4, a point 3 pixels inside gets distance 1 and
  // stays border.
  auto withBorder = [&](auto distance) {
    if (borderWidth > 0.0f) {
      canvas.Paint(distance, borderColor);
      canvas.Paint([&](glm::vec2 p) { return distance(p) + borderWidth; }, color);
    } else {
      canvas.Paint(distance, color);
    }
  };
  switch (shape) {
    case SpriteShape::Rect:
      withBorder([&](glm::vec2 p) { return RoundBoxDistance(p, half, 0.0f); });
      break;
    case SpriteShape::RoundedRect:
      withBorder([&](glm::vec2 p) { return RoundBoxDistance(p, half, radius); });
      break;
    case SpriteShape::Circle:
      withBorder([&](glm::vec2 p) { return CircleDistance(p, radiusOfDisc); });
      break;
    case SpriteShape::Ring: {
      // Held to the disc's radius, where the ring closes into a full disc: at radius 32 a
      // thickness of 40 becomes 32, and the band around radius 16 reaches from 0 to 32.
      const float t = std::min(thickness, radiusOfDisc);
      canvas.Paint([&](glm::vec2 p) { return std::abs(CircleDistance(p, radiusOfDisc - t * 0.5f)) - t * 0.5f; },
                   color);
      break;
    }
    case SpriteShape::Star:
      canvas.Paint([&](glm::vec2 p) { return StarDistance(p, radiusOfDisc, radiusOfDisc * innerRatio, points); },
                   color);
      break;
    case SpriteShape::Coin:
      PaintCoin(canvas, *this);
      break;
    case SpriteShape::Png:
      break;
  }
  // Unpainted pixels get the sprite's own colour with alpha 0.
  return canvas.ToImage(color);
}

// Needs only the first 24 bytes: the signature, then the IHDR chunk with width at byte 16 and
// height at byte 20. A file that is missing, too short, not a PNG or outside the side limits gives
// nullopt.
std::optional<glm::ivec2> ReadPngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()))) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return std::nullopt;
  if (std::string(header.begin() + 12, header.begin() + 16) != "IHDR") return std::nullopt;
  auto bigEndian = [&](int at) {
    // The bytes are joined as unsigned, so shifting into the top bit is well defined. A side with
    // that bit set turns negative as an int and is refused by the range check below.
    return int(std::uint32_t(header[size_t(at)]) << 24 | std::uint32_t(header[size_t(at) + 1]) << 16 |
               std::uint32_t(header[size_t(at) + 2]) << 8 | std::uint32_t(header[size_t(at) + 3]));
  };
  glm::ivec2 size{bigEndian(16), bigEndian(20)};
  if (size.x < 1 || size.y < 1 || size.x > kMaxSpriteSide || size.y > kMaxSpriteSide) return std::nullopt;
  return size;
}

}  // namespace botyard
