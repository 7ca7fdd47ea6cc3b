#include "platform/ui/SpriteDef.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

namespace botyard {

namespace {

using nlohmann::json;

constexpr int kMaxSpriteSide = 4096;
const glm::vec4 kCoinGold{1.0f, 0.76f, 0.18f, 1.0f};

struct ShapeName {
  const char* name;
  SpriteShape shape;
};
constexpr std::array<ShapeName, 7> kShapeNames{{{"rect", SpriteShape::Rect},
                                                {"roundedRect", SpriteShape::RoundedRect},
                                                {"circle", SpriteShape::Circle},
                                                {"ring", SpriteShape::Ring},
                                                {"star", SpriteShape::Star},
                                                {"coin", SpriteShape::Coin},
                                                {"png", SpriteShape::Png}}};

constexpr std::array<const char*, 12> kFieldNames{"shape",  "size",      "colour", "radius",
                                                  "borderWidth", "borderColour", "thickness", "points",
                                                  "innerRatio",  "slice",  "file",   "comment"};

bool ReadColour(const json& value, glm::vec4& out, std::string& error) {
  if (value.is_string()) {
    std::string hex = value.get<std::string>();
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    if ((hex.size() != 6 && hex.size() != 8) ||
        hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      error = "a colour string is #rrggbb or #rrggbbaa";
      return false;
    }
    for (int i = 0; i < 4; ++i) {
      out[i] = i * 2 < int(hex.size()) ? float(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.0f : 1.0f;
    }
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    out.w = 1.0f;
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) break;
      out[int(i)] = glm::clamp(value[i].get<float>(), 0.0f, 1.0f);
      if (i + 1 == value.size()) return true;
    }
  }
  error = "a colour is [r, g, b], [r, g, b, a] (0..1) or \"#rrggbb[aa]\"";
  return false;
}

bool ReadNumber(const json& value, const char* field, float min, float max, float& out, std::string& error) {
  if (!value.is_number() || value.get<float>() < min || value.get<float>() > max) {
    error = std::string(field) + " must be a number from " + std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  out = value.get<float>();
  return true;
}

float Coverage(float distance) { return glm::clamp(0.5f - distance, 0.0f, 1.0f); }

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
  float angle = std::atan2(p.x, p.y);
  angle -= 2.0f * half * std::floor(angle / (2.0f * half));
  if (angle > half) angle = 2.0f * half - angle;
  glm::vec2 q = glm::length(p) * glm::vec2(std::cos(angle), std::sin(angle));
  glm::vec2 a{outer, 0.0f};
  glm::vec2 b = inner * glm::vec2(std::cos(half), std::sin(half));
  glm::vec2 edge = b - a;
  glm::vec2 w = q - a;
  float t = glm::clamp(glm::dot(w, edge) / glm::dot(edge, edge), 0.0f, 1.0f);
  float distance = glm::length(w - edge * t);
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
        glm::vec2 p{float(x) + 0.5f - centre.x, centre.y - (float(y) + 0.5f)};
        float cover = Coverage(distance(p));
        if (cover <= 0.0f) continue;
        glm::vec4 c = colour(p);
        float a = c.w * cover;
        glm::vec4& dst = pixels_[size_t(y) * size_t(size_.x) + size_t(x)];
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

glm::vec4 Shade(glm::vec4 colour, float factor) {
  return {glm::clamp(glm::vec3(colour) * factor, 0.0f, 1.0f), colour.w};
}
glm::vec4 Lighten(glm::vec4 colour, float amount) {
  return {glm::mix(glm::vec3(colour), glm::vec3(1.0f), amount), colour.w};
}

// A gold disc: darker rim, a bright bevel line inside it, a softly lit face and an embossed star.
void PaintCoin(Canvas& canvas, const SpriteDef& def) {
  const float radius = float(std::min(def.size.x, def.size.y)) * 0.5f - 0.5f;
  const float faceRadius = radius * 0.82f;
  const glm::vec4 base = def.colour;
  canvas.Paint([&](glm::vec2 p) { return CircleDistance(p, radius); }, Shade(base, 0.78f));
  canvas.Paint([&](glm::vec2 p) { return std::abs(CircleDistance(p, faceRadius)) - radius * 0.03f; },
               Lighten(base, 0.55f));
  canvas.Paint([&](glm::vec2 p) { return CircleDistance(p, faceRadius - radius * 0.03f); },
               [&](glm::vec2 p) { return Shade(base, 1.0f + 0.12f * (p.y - p.x) / radius); });
  const float starOuter = radius * 0.5f;
  const float starInner = starOuter * 0.48f;
  const glm::vec2 emboss = glm::vec2(1.0f, -1.0f) * std::max(1.0f, radius * 0.035f);
  auto star = [&](glm::vec2 offset) {
    return [=](glm::vec2 p) { return StarDistance(p - offset, starOuter, starInner, 5); };
  };
  canvas.Paint(star(emboss), Shade(base, 0.62f));
  canvas.Paint(star(-emboss), Lighten(base, 0.6f));
  canvas.Paint(star(glm::vec2(0.0f)), Shade(base, 0.93f));
}

}  // namespace

glm::vec4 SpriteImage::At(int x, int y) const {
  size_t i = (size_t(y) * size_t(size.x) + size_t(x)) * 4;
  return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

SpriteDef SpriteDef::White(const std::string& name, glm::ivec2 size) {
  SpriteDef def;
  def.name = name;
  def.shape = SpriteShape::Rect;
  def.size = size;
  return def;
}

std::optional<SpriteDef> SpriteDef::FromJson(const std::string& name, const json& value,
                                             const std::filesystem::path& folder, std::string& error) {
  if (!value.is_object()) {
    error = "a sprite is an object";
    return std::nullopt;
  }
  for (const auto& item : value.items()) {
    const std::string& key = item.key();  // not a structured binding: clang before 16 cannot capture one
    if (std::find_if(kFieldNames.begin(), kFieldNames.end(), [&](const char* f) { return key == f; }) ==
        kFieldNames.end()) {
      error = "unknown field '" + key + "'";
      return std::nullopt;
    }
  }
  SpriteDef def;
  def.name = name;
  auto shape = value.find("shape");
  auto known = kShapeNames.end();
  if (shape != value.end() && shape->is_string()) {
    known = std::find_if(kShapeNames.begin(), kShapeNames.end(),
                         [&](const ShapeName& s) { return shape->get<std::string>() == s.name; });
  }
  if (known == kShapeNames.end()) {
    error = "shape must be one of rect, roundedRect, circle, ring, star, coin, png";
    return std::nullopt;
  }
  def.shape = known->shape;
  if (def.shape == SpriteShape::Coin) def.colour = kCoinGold;

  if (def.shape == SpriteShape::Png) {
    auto file = value.find("file");
    if (file == value.end() || !file->is_string() || file->get<std::string>().empty()) {
      error = "a png sprite needs a file";
      return std::nullopt;
    }
    def.file = folder / file->get<std::string>();
    auto size = ReadPngSize(def.file);
    if (!size) {
      error = "cannot read the PNG header of " + def.file.string();
      return std::nullopt;
    }
    def.size = *size;
  } else {
    auto size = value.find("size");
    if (size == value.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer() || (*size)[0].get<int64_t>() < 1 || (*size)[1].get<int64_t>() < 1 ||
        (*size)[0].get<int64_t>() > kMaxSpriteSide || (*size)[1].get<int64_t>() > kMaxSpriteSide) {
      error = "size must be [width, height] in whole pixels from 1 to " + std::to_string(kMaxSpriteSide);
      return std::nullopt;
    }
    def.size = {(*size)[0].get<int>(), (*size)[1].get<int>()};
  }

  const float maxSide = float(std::max(def.size.x, def.size.y));
  if (auto it = value.find("colour"); it != value.end() && !ReadColour(*it, def.colour, error)) return std::nullopt;
  if (auto it = value.find("borderColour"); it != value.end() && !ReadColour(*it, def.borderColour, error)) {
    return std::nullopt;
  }
  if (auto it = value.find("radius"); it != value.end() && !ReadNumber(*it, "radius", 0, maxSide, def.radius, error)) {
    return std::nullopt;
  }
  if (auto it = value.find("borderWidth");
      it != value.end() && !ReadNumber(*it, "borderWidth", 0, maxSide, def.borderWidth, error)) {
    return std::nullopt;
  }
  if (auto it = value.find("thickness");
      it != value.end() && !ReadNumber(*it, "thickness", 0.5f, maxSide, def.thickness, error)) {
    return std::nullopt;
  }
  if (auto it = value.find("innerRatio");
      it != value.end() && !ReadNumber(*it, "innerRatio", 0.05f, 1.0f, def.innerRatio, error)) {
    return std::nullopt;
  }
  if (auto it = value.find("points"); it != value.end()) {
    // Compared as 64 bits: 4294967299 must not pass as the int 3.
    if (!it->is_number_integer() || it->get<int64_t>() < 3 || it->get<int64_t>() > 64) {
      error = "points must be a whole number from 3 to 64";
      return std::nullopt;
    }
    def.points = it->get<int>();
  }

  if (def.shape == SpriteShape::RoundedRect || def.shape == SpriteShape::Rect) {
    def.slice = glm::vec4(std::ceil(def.radius + def.borderWidth));
  }
  if (auto it = value.find("slice"); it != value.end()) {
    if (it->is_number() && it->get<float>() >= 0) {
      def.slice = glm::vec4(it->get<float>());
    } else if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](const json& v) {
                 return v.is_number() && v.get<float>() >= 0;
               })) {
      def.slice = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    } else {
      error = "slice is a number or [left, bottom, right, top] of pixels, none negative";
      return std::nullopt;
    }
  }
  // Borders that overlap would make the middle negative.
  def.slice.x = std::min(def.slice.x, def.size.x * 0.5f);
  def.slice.z = std::min(def.slice.z, def.size.x * 0.5f);
  def.slice.y = std::min(def.slice.y, def.size.y * 0.5f);
  def.slice.w = std::min(def.slice.w, def.size.y * 0.5f);
  return def;
}

SpriteImage SpriteDef::Rasterise() const {
  if (shape == SpriteShape::Png) return {};
  Canvas canvas(size);
  const glm::vec2 half = glm::vec2(size) * 0.5f;
  const float radiusOfDisc = std::min(half.x, half.y);
  auto withBorder = [&](auto distance) {
    if (borderWidth > 0.0f) {
      canvas.Paint(distance, borderColour);
      canvas.Paint([&](glm::vec2 p) { return distance(p) + borderWidth; }, colour);
    } else {
      canvas.Paint(distance, colour);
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
      const float t = std::min(thickness, radiusOfDisc);
      canvas.Paint([&](glm::vec2 p) { return std::abs(CircleDistance(p, radiusOfDisc - t * 0.5f)) - t * 0.5f; },
                   colour);
      break;
    }
    case SpriteShape::Star:
      canvas.Paint([&](glm::vec2 p) { return StarDistance(p, radiusOfDisc, radiusOfDisc * innerRatio, points); },
                   colour);
      break;
    case SpriteShape::Coin:
      PaintCoin(canvas, *this);
      break;
    case SpriteShape::Png:
      break;
  }
  return canvas.ToImage(colour);
}

std::optional<glm::ivec2> ReadPngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()))) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) return std::nullopt;
  if (std::string(header.begin() + 12, header.begin() + 16) != "IHDR") return std::nullopt;
  auto bigEndian = [&](int at) {
    return int(std::uint32_t(header[size_t(at)]) << 24 | std::uint32_t(header[size_t(at) + 1]) << 16 |
               std::uint32_t(header[size_t(at) + 2]) << 8 | std::uint32_t(header[size_t(at) + 3]));
  };
  glm::ivec2 size{bigEndian(16), bigEndian(20)};
  if (size.x < 1 || size.y < 1 || size.x > kMaxSpriteSide || size.y > kMaxSpriteSide) return std::nullopt;
  return size;
}

}  // namespace botyard
