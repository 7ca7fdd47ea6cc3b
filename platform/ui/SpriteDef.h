#pragma once
// One sprite as authored in content/sprites/*.json: a vector shape rasterised on the CPU, or a PNG file.
// No SDL or GL here: the UI model needs native sizes, and the front end uploads the pixels.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace botyard {

class LoadContext;

enum class SpriteShape : std::uint8_t { Rect, RoundedRect, Circle, Ring, Star, Coin, Png };

// RGBA8 pixels with straight alpha, top row first. Fully transparent pixels carry the sprite's main colour
// rather than black, so bilinear filtering never darkens an edge.
struct SpriteImage {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return rgba.empty(); }
  // Pixel (x right, y down from the top row) as 0..1 floats.
  glm::vec4 At(int x, int y) const;
};

// Borders kept at native size when the image is drawn sliced: left, bottom, right, top, in pixels. Authored
// as one number for all four or as [left, bottom, right, top].
struct SpriteSlice {
  glm::vec4 pixels{0.0f};
  bool authored = false;  // else rect and roundedRect keep their radius plus border
};

// The fields are the sprite's content, read as a record (SpriteDef.cpp); a bad value refuses the sprite.
struct SpriteDef {
  std::string name;
  SpriteShape shape = SpriteShape::Rect;
  glm::ivec2 size{0, 0};  // native pixels; for a PNG read from its header
  glm::vec4 color{1.0f};
  // RoundedRect: corner radius. Rect, RoundedRect, Circle: an inner band of borderWidth in borderColor.
  float radius = 0.0f;
  float borderWidth = 0.0f;
  glm::vec4 borderColor{0.0f, 0.0f, 0.0f, 1.0f};
  float thickness = 8.0f;   // Ring
  int points = 5;           // Star
  float innerRatio = 0.5f;  // Star: inner radius over outer radius
  SpriteSlice slice;
  std::filesystem::path file;  // Png: the image file

  // Reads one definition; `folder` resolves a PNG's relative file name. Problems are reported through `ctx`
  // as "content: [file] name.field: what"; nothing when the sprite cannot be used.
  static std::optional<SpriteDef> FromJson(const std::string& name, const nlohmann::json& json,
                                           const std::filesystem::path& folder, LoadContext& ctx);
  // The plain white square that stands in for unknown sprites.
  static SpriteDef White(const std::string& name, glm::ivec2 size = {4, 4});

  // The pixels of a vector shape at native size, anti-aliased from its signed distance. Empty for a PNG,
  // which the front end decodes.
  SpriteImage Rasterise() const;
};

// Width and height from a PNG file's header; nothing when the file is not a readable PNG.
std::optional<glm::ivec2> ReadPngSize(const std::filesystem::path& file);

}  // namespace botyard
