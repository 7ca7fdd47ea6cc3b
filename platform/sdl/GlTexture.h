#pragma once
// Textures as the renderer keeps them: RGBA8 with premultiplied alpha, top row first.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace botyard {

// Straight alpha in, premultiplied out: edges then blend and filter without dark fringes.
void PremultiplyAlpha(std::vector<std::uint8_t>& rgba);

// Uploads premultiplied pixels into a new texture (linear, clamped) and returns its name. With `mipmaps`,
// for images drawn well below their native size, the smaller levels are made here on the CPU: a software
// driver's glGenerateMipmap first compiles a shader of its own, which costs a tenth of a second at start-up.
unsigned UploadTexture(glm::ivec2 size, const std::uint8_t* rgba, bool mipmaps);

}  // namespace botyard
