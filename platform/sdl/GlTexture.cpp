/*
 * Converts straight-alpha RGBA8 pixels to premultiplied form and uploads them as clamped, linearly
 * filtered textures, with a mip chain built on the CPU on request. UploadTexture sends the given
 * pixels as level 0, then feeds each level back into HalfSize until it reaches 1x1. It does not
 * premultiply, so PremultiplyAlpha has to run on straight-alpha pixels first.
 */
#include "platform/sdl/GlTexture.h"

#include <algorithm>

#include "platform/sdl/Gl.h"

namespace botyard {

void PremultiplyAlpha(std::vector<std::uint8_t>& rgba) {
  // Adding 127 before the division rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100,
  // while alpha 255 leaves a colour unchanged. Trailing bytes that do not fill a pixel are left
  // alone.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const unsigned a = rgba[i + 3];
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = std::uint8_t((rgba[i + c] * a + 127) / 255);
  }
}

namespace {

// Each pixel of the next level averages the up to 2x2 pixels it covers; premultiplied, so that is exact.
std::vector<std::uint8_t> HalfSize(glm::ivec2 size, const std::uint8_t* rgba, glm::ivec2& half) {
  half = glm::max(size / 2, glm::ivec2(1));
  std::vector<std::uint8_t> out(size_t(half.x) * size_t(half.y) * 4);
  for (int y = 0; y < half.y; ++y) {
    // The clamp matters once a side is down to 1: both samples then read the same row or column,
    // so a 4x1 level still averages correctly to 2x1.
    const int y0 = std::min(y * 2, size.y - 1), y1 = std::min(y * 2 + 1, size.y - 1);
    for (int x = 0; x < half.x; ++x) {
      const int x0 = std::min(x * 2, size.x - 1), x1 = std::min(x * 2 + 1, size.x - 1);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) { return unsigned(rgba[(size_t(py) * size_t(size.x) + size_t(px)) * 4 + size_t(c)]); };
        out[(size_t(y) * size_t(half.x) + size_t(x)) * 4 + size_t(c)] =
            std::uint8_t((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
      }
    }
  }
  return out;
}

}  // namespace

unsigned UploadTexture(glm::ivec2 size, const std::uint8_t* rgba, bool mipmaps) {
  unsigned texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  int levels = 1;
  if (mipmaps) {
    std::vector<std::uint8_t> level;
    const std::uint8_t* pixels = rgba;
    while (size.x > 1 || size.y > 1) {
      glm::ivec2 half;
      // HalfSize reads the old level while filling a new vector, so the assignment frees the old
      // pixels only afterwards; `pixels` must then be pointed at the new data. An 8x2 image yields
      // 4x1, 2x1 and 1x1, so `levels` ends at 4.
      level = HalfSize(size, pixels, half);
      size = half;
      pixels = level.data();
      glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
  }
  // Mipmap filtering needs every level up to this maximum to exist, or the texture is incomplete
  // and cannot be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace botyard
