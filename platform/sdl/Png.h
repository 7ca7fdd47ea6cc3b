#pragma once
// Frames to PNG files: read back what was drawn, write it with SDL2_image. Errors come back as false plus a
// message; nothing here throws.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace botyard {

// The `size` pixels at the origin of the framebuffer bound for reading, as RGBA8 rows with the top row
// first (GL reads bottom up; images go top down).
bool ReadFramebuffer(glm::ivec2 size, std::vector<std::uint8_t>& rgba, std::string& error);

// Writes RGBA8 rows (top row first) as a PNG. The file appears whole or not at all: it is written beside
// its place and renamed into it.
bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error);

// ReadFramebuffer then WritePng.
bool SaveFramebufferPng(const std::filesystem::path& file, glm::ivec2 size, std::string& error);

}  // namespace botyard
