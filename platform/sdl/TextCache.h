#pragma once
// Text rendered by SDL2_ttf into textures, white on transparent so that one texture serves every colour (the
// shader tints it). Textures are kept by text, size and outline, and dropped once unused for a while, so a
// counting-up number does not pile up textures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

typedef struct _TTF_Font TTF_Font;

namespace botyard {

class TextCache {
 public:
  // The pixel sizes texts are drawn at: smaller and larger requests are clamped.
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 512;

  // How wide the renderer strokes a text's outline at a pixel size: a fixed share of the em, so that outlines
  // look the same at every size, one pixel at least.
  static int OutlinePixels(int pixelSize) { return std::max(1, int(std::lround(float(pixelSize) * 0.08f))); }

  using ErrorSink = std::function<void(const std::string&)>;

  struct Entry {
    unsigned texture = 0;
    glm::ivec2 size{0};  // pixels; an outline entry is larger by 2 * outline each way
    int lineSkip = 0;    // pixels from one line to the next
    int lines = 1;
    int outline = 0;
    std::uint64_t lastUsed = 0;
  };

  // Needs a current context. A font that cannot be opened is reported once and texts are then skipped.
  TextCache(std::filesystem::path fontFile, ErrorSink errors);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The text at `pixelSize` pixels per em; with `outline` > 0, the outline of the glyphs, stroked that many
  // pixels wide. Lines of a multi-line text are aligned by `align` (-1 left, 0 centre, 1 right).
  // Nothing for an empty text or when the font is missing.
  const Entry* Get(const std::string& text, int pixelSize, int outline = 0, int align = 0);
  // Drops what the last frames did not use.
  void EndFrame();

  bool HasFont() const { return !fontMissing_; }
  size_t Size() const { return entries_.size(); }

 private:
  TTF_Font* Font(int pixelSize, int outline);

  using Key = std::tuple<std::string, int, int, int>;
  std::filesystem::path fontFile_;
  ErrorSink errors_;
  bool fontMissing_ = false;
  bool ttfStarted_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 1;
};

}  // namespace botyard
