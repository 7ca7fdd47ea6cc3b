#pragma once
// Sprite textures by name, made on first use from the sprite library: vector shapes rasterised on the CPU,
// PNG files decoded by SDL2_image. Each is uploaded once and kept.
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/SpriteLibrary.h"

namespace botyard {

class SpriteTextures {
 public:
  struct Texture {
    unsigned id = 0;
    glm::ivec2 size{1};  // native pixels
    glm::vec4 slice{0};  // left, bottom, right, top borders in native pixels
  };

  // Needs a current context; `library` must outlive this. Problems go to the library's error sink.
  explicit SpriteTextures(const SpriteLibrary& library);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  const Texture& Get(const std::string& name);
  // A plain white texture, for shapes drawn without a sprite.
  const Texture& White();

 private:
  Texture Make(const SpriteDef& def);

  const SpriteLibrary& library_;
  std::map<std::string, Texture, std::less<>> textures_;
  Texture white_;
};

}  // namespace botyard
