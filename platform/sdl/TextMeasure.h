#pragma once
// The size a text takes when the renderer draws it: SDL2_ttf's own rendering at a pixel size, measured
// without a GL context (the TextCache's textures have exactly these sizes). For checks of a layout against
// the real font, such as whether a label fits its button on a small phone.
#include <filesystem>
#include <map>
#include <string>

#include <glm/glm.hpp>

typedef struct _TTF_Font TTF_Font;

namespace botyard {

class TextMeasure {
 public:
  // A font that cannot be opened leaves every size at 0 (and HasFont() false).
  explicit TextMeasure(std::filesystem::path fontFile);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  bool HasFont() const { return !fontMissing_; }
  // Pixels: the widest line by the height of all lines ('\n' breaks lines, as the renderer's texts do), with
  // the pixel size clamped as the renderer clamps it. 0 by 0 for an empty text.
  glm::ivec2 Size(const std::string& text, int pixelSize);

 private:
  TTF_Font* Font(int pixelSize);

  std::filesystem::path fontFile_;
  bool fontMissing_ = false;
  bool ttfStarted_ = false;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace botyard
