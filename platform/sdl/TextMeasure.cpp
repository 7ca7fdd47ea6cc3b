/*
 * Measures text by rendering it with SDL2_ttf and reading the surface's width and height. Size
 * clamps the pixel size, takes a font from Font, which opens one per clamped size and keeps it
 * until destruction, and frees the surface after each call. A failed start, absent file or failed
 * open sets one shared flag, after which each size is 0 by 0.
 */
#include "platform/sdl/TextMeasure.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/sdl/TextCache.h"

namespace botyard {

TextMeasure::TextMeasure(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
  if (TTF_Init() != 0) {
    fontMissing_ = true;
    return;
  }
  ttfStarted_ = true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fontFile_, ec)) fontMissing_ = true;
}

TextMeasure::~TextMeasure() {
  // Fonts close before TTF_Quit, which shuts down the library they belong to.
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextMeasure::Font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
  if (font == nullptr) {
    fontMissing_ = true;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);  // as the renderer draws
  fonts_.emplace(pixelSize, font);
  return font;
}

glm::ivec2 TextMeasure::Size(const std::string& text, int pixelSize) {
  if (text.empty() || fontMissing_) return {0, 0};
  TTF_Font* font = Font(std::clamp(pixelSize, TextCache::kMinPixelSize, TextCache::kMaxPixelSize));
  if (font == nullptr) return {0, 0};
  // Rendered rather than summed from advances: the wrapped rendering's line heights and the last glyph's
  // overhang are then exactly what the renderer gets.
  const SDL_Color white{255, 255, 255, 255};
  // Only the wrapped call breaks at '\n'; its wrap width of 0 adds no other breaks.
  SDL_Surface* surface = text.find('\n') != std::string::npos
                             ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0)
                             : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (surface == nullptr) return {0, 0};
  const glm::ivec2 size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  return size;
}

}  // namespace botyard
