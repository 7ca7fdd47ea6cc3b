#pragma once
// Textured, tinted quads collected for a whole frame (ribbons, billboards, particles, UI), uploaded in one go
// and drawn section by section, one draw call per run of quads that share a texture and a program.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace botyard {

class GlProgram;

struct QuadVertex {
  glm::vec3 position;
  glm::vec2 uv;       // texture coordinates; v = 0 is the texture's top row
  glm::vec4 colour;   // premultiplied
  glm::vec4 fill{0};  // method (0 none, 1 horizontal, 2 vertical, 3 radial), origin, amount, clockwise
};

using Quad = std::array<QuadVertex, 4>;  // two triangles: 0 1 2 and 0 2 3

// How a quad's texture is read. A software rasteriser pays per pixel for working out a mipmap level and for
// every texel a filter blends, so where the caller knows the answer these give the same pixels for less:
// Base, for a texture shown at no less than about 1/sqrt(2) of its size, which a mipmapped texture's
// nearest-level filter answers from its base level anyway; Nearest, for a texture drawn at its own size on
// whole pixels, where every pixel centre is a texel centre and the bilinear weights are 1 and 0.
enum class QuadSampling : std::uint8_t { Texture, Base, Nearest };

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  void Clear();
  // `filled`: the quad's fill attributes cut it (an image with a fill method), which takes the fill program.
  void Add(unsigned texture, const Quad& quad, bool filled = false, QuadSampling sampling = QuadSampling::Texture);
  // Ends the section being added to and returns its number, for DrawSection.
  int EndSection();
  void Upload();
  // Draws with the state already set up, switching between the two programs (their uniforms set) as the
  // runs need; returns the number of draw calls.
  int DrawSection(int section, const GlProgram& plain, const GlProgram& filled) const;

  size_t QuadCount() const { return vertices_.size() / 4; }

 private:
  struct Run {
    unsigned texture;
    bool filled;
    QuadSampling sampling;
    int firstQuad;
    int quadCount;
  };
  std::vector<QuadVertex> vertices_;
  std::vector<Run> runs_;
  std::vector<size_t> sectionEnds_;  // index into runs_ where each section ends
  size_t sectionStart_ = 0;
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  unsigned samplers_[3] = {0, 0, 0};  // by QuadSampling; 0 for Texture: the texture's own parameters
  size_t indexedQuads_ = 0;
  size_t bufferBytes_ = 0;
};

}  // namespace botyard
