/*
 * Builds one GL texture per sprite name on first request and hands out the stored one afterwards.
 * Get looks in the map, and on a miss Make decodes or rasterises the sprite, premultiplies it and
 * uploads it. The white texture is made in the constructor, kept outside the map, and stands in
 * for unknown names.
 */
#include "platform/sdl/SpriteTextures.h"

#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include "platform/sdl/Gl.h"

#include "platform/sdl/GlTexture.h"

namespace botyard {

namespace {

// RGBA8 rows of a PNG file, top row first, straight alpha; empty on failure with `error` set.
std::vector<std::uint8_t> LoadPng(const std::filesystem::path& file, glm::ivec2& size, std::string& error) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) {
    error = IMG_GetError();
    return {};
  }
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, which the four-byte copy
  // below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) {
    error = SDL_GetError();
    return {};
  }
  size = {rgba->w, rgba->h};
  std::vector<std::uint8_t> pixels(size_t(size.x) * size_t(size.y) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < size.y; ++y) {
    // Copied row by row because a surface's pitch may exceed width * 4, while the result has no
    // padding.
    std::memcpy(&pixels[size_t(y) * size_t(size.x) * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), size_t(size.x) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return pixels;
}

}  // namespace

SpriteTextures::SpriteTextures(const SpriteLibrary& library) : library_(library) {
  white_ = Make(SpriteDef::White("white"));
}

// The GL context must still be current here.
SpriteTextures::~SpriteTextures() {
  for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture.id);
  glDeleteTextures(1, &white_.id);
}

const SpriteTextures::Texture& SpriteTextures::White() { return white_; }

const SpriteTextures::Texture& SpriteTextures::Get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (!library_.Contains(name)) {
    library_.Find(name);  // reports the unknown name, once
    return white_;
  }
  // References returned earlier stay valid, since std::map does not move its elements on
  // insertion.
  return textures_.emplace(name, Make(library_.Find(name))).first->second;
}

SpriteTextures::Texture SpriteTextures::Make(const SpriteDef& def) {
  Texture texture;
  texture.slice = def.slice.pixels;
  std::vector<std::uint8_t> pixels;
  if (def.shape == SpriteShape::Png) {
    std::string error;
    pixels = LoadPng(def.file, texture.size, error);
    // A file that fails to decode becomes an opaque white block of the declared size. Get stores
    // it like any other, so the failure is reported once per name, not every frame.
    if (pixels.empty()) {
      library_.Report("sprites: " + def.name + ": cannot decode " + def.file.string() + ": " + error);
      texture.size = def.size;
      pixels.assign(size_t(def.size.x) * size_t(def.size.y) * 4, 255);
    }
  } else {
    SpriteImage image = def.Rasterise();
    texture.size = image.size;
    pixels = std::move(image.rgba);
  }
  PremultiplyAlpha(pixels);
  texture.id = UploadTexture(texture.size, pixels.data(), true);
  return texture;
}

}  // namespace botyard
