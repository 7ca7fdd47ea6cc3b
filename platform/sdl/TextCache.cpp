/*
 * Renders texts with SDL2_ttf into textures and keeps them for as long as they are in use. Get
 * looks a text up by its content, size, outline and alignment, and on a miss opens the font
 * through Font, renders, and uploads the coverage. EndFrame must run once per frame, as its
 * counter is the clock that decides which textures are dropped. Once fontMissing_ is set, Get
 * returns null for every text.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include "platform/sdl/Gl.h"

#include "platform/sdl/GlTexture.h"

namespace botyard {

namespace {

// Long enough that a text shown every frame, or every few frames, never goes back and forth to SDL2_ttf.
constexpr std::uint64_t kKeepFrames = 30;

}  // namespace

TextCache::TextCache(std::filesystem::path fontFile, ErrorSink errors)
    : fontFile_(std::move(fontFile)), errors_(std::move(errors)) {
  if (TTF_Init() != 0) {
    fontMissing_ = true;
    if (errors_) errors_(std::string("text: SDL2_ttf failed to start: ") + TTF_GetError());
    return;
  }
  // Set only after a successful start, so the destructor calls TTF_Quit only when there is
  // something to shut down.
  ttfStarted_ = true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fontFile_, ec)) {
    fontMissing_ = true;
    if (errors_) errors_("text: no font at " + fontFile_.string() + "; texts are not drawn");
  }
}

// Needs the GL context still current for the textures, and the fonts must be closed before
// TTF_Quit.
TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

// Each size and outline pair has its own font, because the outline is a setting on the font object
// itself.
TTF_Font* TextCache::Font(int pixelSize, int outline) {
  auto key = std::make_pair(pixelSize, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
  if (font == nullptr) {
    // One failed open stops all later texts, which also keeps the error from being reported every
    // frame.
    fontMissing_ = true;
    if (errors_) errors_("text: cannot open " + fontFile_.string() + ": " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (outline > 0) TTF_SetFontOutline(font, outline);
  fonts_.emplace(key, font);
  return font;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, int outline, int align) {
  if (text.empty() || fontMissing_) return nullptr;
  // Clamping comes before the key is made, so sizes beyond a limit share one entry.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  const bool multiLine = text.find('\n') != std::string::npos;
  if (!multiLine) align = 0;  // alignment of lines within the texture only matters with several
  Key key{text, pixelSize, outline, align};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(pixelSize, outline);
  if (font == nullptr) return nullptr;
  // Set before each rendering, since the font is shared by texts of different alignment.
  TTF_SetFontWrappedAlign(font, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  // A wrap length of 0 breaks lines only at '\n'.
  SDL_Surface* rendered = multiLine ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0)
                                    : TTF_RenderUTF8_Blended(font, text.c_str(), white);
  if (rendered == nullptr) return nullptr;  // nothing to draw, such as a text of spaces only
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return nullptr;

  Entry entry;
  entry.size = {surface->w, surface->h};
  entry.lineSkip = TTF_FontLineSkip(font);
  entry.lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
  entry.outline = outline;
  entry.lastUsed = frame_;
  // Only coverage matters: white, premultiplied, is the coverage in every channel.
  std::vector<std::uint8_t> pixels(size_t(entry.size.x) * size_t(entry.size.y) * 4);
  SDL_LockSurface(surface);
  for (int y = 0; y < entry.size.y; ++y) {
    // Rows are stepped by pitch, which may exceed width times 4; the output has no such padding.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                             size_t(y) * size_t(surface->pitch));
    for (int x = 0; x < entry.size.x; ++x) {
      // In ARGB8888 the alpha is the top byte of the 32-bit value.
      const auto coverage = std::uint8_t(row[x] >> 24);
      std::uint8_t* out = &pixels[(size_t(y) * size_t(entry.size.x) + size_t(x)) * 4];
      out[0] = out[1] = out[2] = out[3] = coverage;
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  // Texts are drawn near the size they were rendered at, so they need no smaller levels.
  entry.texture = UploadTexture(entry.size, pixels.data(), false);
  // EndFrame may erase the entry later, so callers should ask again each frame instead of keeping
  // the pointer.
  return &entries_.emplace(std::move(key), entry).first->second;
}

void TextCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A text last used in frame 10 survives while frame_ is up to 40 and goes at 41.
    if (it->second.lastUsed + kKeepFrames < frame_) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace botyard
