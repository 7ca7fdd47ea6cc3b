/*
 * Gathers quads on the CPU and draws them from one vertex buffer. A frame runs Clear, then Add
 * calls with EndSection closing each group, then one Upload, then DrawSection per group. Add and
 * EndSection touch only the vectors, while the constructor, Upload and DrawSection need the GL
 * context current. Runs index into the uploaded vertices, so quads added after Upload need another
 * one before they are drawn.
 */
#include "platform/sdl/QuadBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/sdl/Gl.h"

#include "platform/sdl/GlProgram.h"

namespace botyard {

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array remembers this index binding, and the attribute pointers below remember the
  // vertex buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, fill)));
  glBindVertexArray(0);
  // Texture is left out, so its entry stays 0, which in GL means no sampler object.
  for (QuadSampling sampling : {QuadSampling::Base, QuadSampling::Nearest}) {
    unsigned& sampler = samplers_[int(sampling)];
    glGenSamplers(1, &sampler);
    // Neither filter uses mipmaps, so these samplers read only the base level.
    const GLint filter = sampling == QuadSampling::Nearest ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
}

QuadBatch::~QuadBatch() {
  for (unsigned sampler : samplers_)
    if (sampler != 0) glDeleteSamplers(1, &sampler);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

void QuadBatch::Clear() {
  vertices_.clear();
  runs_.clear();
  sectionEnds_.clear();
  // Must go back with runs_: a stale start would stop Add from merging until the runs had passed
  // it.
  sectionStart_ = 0;
}

void QuadBatch::Add(unsigned texture, const Quad& quad, bool filled, QuadSampling sampling) {
  const int index = int(vertices_.size() / 4);
  vertices_.insert(vertices_.end(), quad.begin(), quad.end());
  // Only the latest run can grow, which keeps the drawing order that blending depends on: textures
  // A, A, B, A make three runs of 2, 1 and 1 quads. The size test stops a run from reaching across
  // a section's end and guards back() when there are no runs.
  if (runs_.size() > sectionStart_ && runs_.back().texture == texture && runs_.back().filled == filled &&
      runs_.back().sampling == sampling) {
    ++runs_.back().quadCount;
  } else {
    runs_.push_back({texture, filled, sampling, index, 1});
  }
}

int QuadBatch::EndSection() {
  // A section without quads repeats the previous end, and DrawSection then draws nothing for it.
  sectionEnds_.push_back(runs_.size());
  sectionStart_ = runs_.size();
  return int(sectionEnds_.size()) - 1;
}

void QuadBatch::Upload() {
  // Bound before the index upload, because the element buffer binding belongs to the vertex array.
  glBindVertexArray(vao_);
  const size_t quads = QuadCount();
  if (quads > indexedQuads_) {
    // The index pattern never changes, so it only grows (by doubling) when a frame has more quads.
    indexedQuads_ = std::max<size_t>(quads, indexedQuads_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexedQuads_ * 6);
    for (std::uint32_t q = 0; q < indexedQuads_; ++q) {
      // Quad 2 starts at vertex 8 and gives 8 9 10 and 8 10 11.
      const std::uint32_t v = q * 4;
      indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  const size_t bytes = vertices_.size() * sizeof(QuadVertex);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  if (bytes > bufferBytes_) bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
  // A fresh store every frame (orphaning) keeps the driver from waiting on last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferBytes_), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices_.data());
  glBindVertexArray(0);
}

int QuadBatch::DrawSection(int section, const GlProgram& plain, const GlProgram& filled) const {
  if (section < 0 || size_t(section) >= sectionEnds_.size()) return 0;
  // With section ends 3 and 5, section 1 covers runs 3 and 4.
  const size_t first = section == 0 ? 0 : sectionEnds_[size_t(section) - 1];
  const size_t end = sectionEnds_[size_t(section)];
  if (first == end) return 0;
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  const GlProgram* current = nullptr;
  // Assumes texture unit 0 has no sampler bound on entry; the reset after the loop leaves it that
  // way for other drawing.
  unsigned boundSampler = 0;
  for (size_t i = first; i < end; ++i) {
    const Run& run = runs_[i];
    const GlProgram* program = run.filled ? &filled : &plain;
    if (program != current) {
      program->Use();
      current = program;
    }
    if (const unsigned sampler = samplers_[int(run.sampling)]; sampler != boundSampler) {
      glBindSampler(0, sampler);
      boundSampler = sampler;
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    // The last argument is a byte offset into the index buffer: quad 10 starts at 10 * 6 * 4 =
    // 240.
    glDrawElements(GL_TRIANGLES, run.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(run.firstQuad) * 6 * sizeof(std::uint32_t)));
  }
  if (boundSampler != 0) glBindSampler(0, 0);
  glBindVertexArray(0);
  return int(end - first);
}

}  // namespace botyard
