#pragma once
// Textures as the renderer keeps them: RGBA8 with premultiplied alpha, top row first, mipmapped.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace botyard {

// Straight alpha in, premultiplied out: edges then blend and filter without dark fringes.
void PremultiplyAlpha(std::vector<std::uint8_t>& rgba);

// Uploads premultiplied pixels into a new texture (linear, mipmapped, clamped) and returns its name.
unsigned UploadTexture(glm::ivec2 size, const std::uint8_t* rgba);

}  // namespace botyard
