#pragma once
// A written screenshot read back as straight RGBA floats, for tests that look at what a frame shows.
#include <filesystem>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <glm/glm.hpp>

namespace botyard::test {

struct ShotImage {
  int w = 0, h = 0;
  std::vector<glm::vec4> pixels;  // top row first
  glm::vec4 At(int x, int yUp) const { return pixels[size_t(h - 1 - yUp) * size_t(w) + size_t(x)]; }
};

// Empty (0 × 0) when the file cannot be read.
inline ShotImage LoadShot(const std::filesystem::path& file) {
  ShotImage img;
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return img;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return img;
  img.w = s->w;
  img.h = s->h;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      img.pixels.push_back(glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f);
    }
  SDL_FreeSurface(s);
  return img;
}

}  // namespace botyard::test
