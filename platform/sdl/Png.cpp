/*
 * Reads the drawn frame back from GL and stores it as a PNG, passing one tightly packed RGBA8
 * buffer from the reading step to the writing step. The read needs a current GL context; the write
 * uses only memory and the file system. Each step checks the size itself, and the first failure
 * ends the save with its message in `error`.
 */
#include "platform/sdl/Png.h"

#include <cstring>
#include <system_error>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include "platform/sdl/Gl.h"

#include "platform/core/AtomicFile.h"

namespace botyard {

bool ReadFramebuffer(glm::ivec2 size, std::vector<std::uint8_t>& rgba, std::string& error) {
  if (size.x < 1 || size.y < 1) {
    error = "nothing to read back from a framebuffer of " + std::to_string(size.x) + "x" + std::to_string(size.y);
    return false;
  }
  const size_t rowBytes = size_t(size.x) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * size_t(size.y));
  // glGetError hands out recorded errors one at a time, so older ones are drained first; otherwise
  // the check after the read would blame it for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  // A pack alignment of 8 set elsewhere would pad rows of odd width: 3 pixels are 12 bytes but
  // would take 16, which rowBytes does not allow for.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (GLenum status = glGetError(); status != GL_NO_ERROR) {
    error = "reading the framebuffer back failed (GL error " + std::to_string(status) + ")";
    return false;
  }
  rgba.resize(bottomUp.size());
  for (int y = 0; y < size.y; ++y) {
    // With a height of 3, output row 0 comes from GL row 2 and output row 2 from GL row 0.
    std::memcpy(&rgba[size_t(y) * rowBytes], &bottomUp[size_t(size.y - 1 - y) * rowBytes], rowBytes);
  }
  return true;
}

bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  // The surface below reads size.x * size.y * 4 bytes through a bare pointer, so the buffer must
  // match exactly.
  if (size.x < 1 || size.y < 1 || rgba.size() != size_t(size.x) * size_t(size.y) * 4) {
    error = "writing " + file.string() + ": the pixels do not match a " + std::to_string(size.x) + "x" +
            std::to_string(size.y) + " image";
    return false;
  }
  // The surface borrows the pixels instead of copying them, so `rgba` must stay alive and
  // unchanged until it is freed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), size.x, size.y,
                                                            32, size.x * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = "writing " + file.string() + ": " + SDL_GetError();
    return false;
  }
  const std::string temporary = TemporaryPathFor(file.string());
  const int written = IMG_SavePNG(surface, temporary.c_str());
  SDL_FreeSurface(surface);
  if (written != 0) {
    error = "writing " + file.string() + ": " + IMG_GetError();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing, and the save error stays the
    // one reported.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::string why;
  if (!CommitTemporary(temporary, file.string(), &why)) {
    error = "writing " + file.string() + ": " + why;
    return false;
  }
  return true;
}

bool SaveFramebufferPng(const std::filesystem::path& file, glm::ivec2 size, std::string& error) {
  std::vector<std::uint8_t> rgba;
  return ReadFramebuffer(size, rgba, error) && WritePng(file, size, rgba, error);
}

}  // namespace botyard
