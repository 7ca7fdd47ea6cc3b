/*
 * Turns a frame's list of primitives into instanced OpenGL draws. Create builds both shader
 * programs and packs each primitive shape, at its levels of detail, into shared vertex and index
 * buffers. Once per frame, Prepare picks a level for each mesh it keeps, sorts the meshes into
 * opaque, hull and transparent runs, and uploads their instance data as one array. The three Draw
 * calls then replay those runs through SetUniforms and Issue, so Prepare has to come first, with
 * the same view they are given.
 */
#include "platform/sdl/MeshPass.h"

#include <algorithm>
#include <cstddef>

#include "platform/sdl/Gl.h"
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/GlProgram.h"
#include "platform/sdl/PrimitiveMesh.h"
#include "platform/sdl/RendererShaders.h"

namespace botyard {

namespace {

// Attributes 0 and 1 carry the vertex position and normal; the nine from here to 10 carry one
// Instance. Issue spells the same locations out as 2, 6, 9 and 10, so the two must change
// together.
constexpr GLuint kFirstInstanceAttribute = 2;
constexpr float kOutlineTolerancePixels = 0.5f;

bool IsRound(PrimitiveKind kind) { return kind != PrimitiveKind::Box && kind != PrimitiveKind::Plane; }

// Half the longest extent of each unit primitive: the radius of a sphere around it.
float BoundingRadius(PrimitiveKind kind) {
  // These radii are for the unscaled shape; LevelOf multiplies them by the longest axis of the
  // model matrix.
  switch (kind) {
    case PrimitiveKind::Box: return 0.87f;
    case PrimitiveKind::Sphere: return 0.5f;
    case PrimitiveKind::Cylinder:
    case PrimitiveKind::Capsule: return 1.12f;
    case PrimitiveKind::Cone: return 0.71f;
    case PrimitiveKind::Plane: return 7.08f;
  }
  return 1.0f;
}

}  // namespace

// Solves that formula for n and takes the first level with at least as many segments. A radius of
// 10 pixels needs pi / acos(0.95), about 9.9, so level 1 with 12 segments; 100 pixels needs about
// 31.4, so level 4 with 32. The early return also keeps tiny radii from dividing by zero or
// handing acos a value below -1.
int MeshPass::LevelFor(float radiusPixels) {
  // A chord of a circle of radius r spanning pi/n strays from the arc by r (1 - cos(pi/n)).
  if (radiusPixels <= kOutlineTolerancePixels) return 0;
  const float needed = glm::pi<float>() / std::acos(1.0f - kOutlineTolerancePixels / radiusPixels);
  for (int level = 0; level < kLevelCount; ++level) {
    if (float(kLevelSegments[level]) >= needed) return level;
  }
  // Radii that need more than 64 segments, from about 415 pixels up, get the finest level.
  return kLevelCount - 1;
}

int MeshPass::LevelOf(const DrawMesh& mesh, const FrameView& frame) const {
  if (!IsRound(mesh.kind)) return 0;
  const glm::vec3 centre{mesh.model[3]};
  // The axis of a round primitive is its local y, so only the x and z columns widen the outline,
  // and the larger of them decides. Stretching along y adds no segments.
  const float axisRadius = 0.5f * std::max(glm::length(glm::vec3(mesh.model[0])), glm::length(glm::vec3(mesh.model[2])));
  const float scale = std::max({glm::length(glm::vec3(mesh.model[0])), glm::length(glm::vec3(mesh.model[1])),
                                glm::length(glm::vec3(mesh.model[2]))});
  // Anything reaching the camera's plane is close enough for the finest level.
  if (!frame.orthographic &&
      glm::dot(centre - frame.cameraPosition, frame.forward) <= BoundingRadius(mesh.kind) * scale) {
    return kLevelCount - 1;
  }
  return LevelFor(axisRadius * frame.PixelsPerUnit(centre));
}

std::unique_ptr<MeshPass> MeshPass::Create(std::string& error) {
  // The constructor is private, so std::make_unique could not call it. If a program fails below,
  // the destructor runs with buffer names still 0, which OpenGL ignores.
  std::unique_ptr<MeshPass> pass(new MeshPass());
  const std::string litVertex = std::string(shaders::kMeshLighting) + shaders::kMeshVertex;
  const std::string litFragment = std::string(shaders::kMeshLighting) + shaders::kMeshFragment;
  pass->program_ = GlProgram::Create(shaders::kMeshVertex, litFragment.c_str(), error);
  if (!pass->program_) return nullptr;
  pass->vertexLitProgram_ =
      GlProgram::Create(litVertex.c_str(), shaders::kMeshFragment, error, shaders::kMeshVertexLitDefine);
  if (!pass->vertexLitProgram_) return nullptr;

  // Every primitive in one vertex and one index buffer; indices are absolute, since OpenGL ES 3.0 has no
  // base-vertex draws.
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (int k = 0; k < kPrimitiveKindCount; ++k) {
    for (int level = 0; level < kLevelCount; ++level) {
      // Boxes and planes have no curve to refine, so all their levels share the range built for
      // level 0.
      if (!IsRound(PrimitiveKind(k)) && level > 0) {
        pass->ranges_[k][level] = pass->ranges_[k][0];
        continue;
      }
      PrimitiveMesh mesh = PrimitiveMesh::Build(PrimitiveKind(k), kLevelSegments[level]);
      // Taken before the vertices are appended: if 24 are already stored, this mesh's index 0
      // becomes 24.
      const auto base = std::uint32_t(vertices.size());
      pass->ranges_[k][level] = {int(indices.size()), int(mesh.indices.size())};
      vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
      for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
    }
  }

  glGenVertexArrays(1, &pass->vao_);
  glGenBuffers(1, &pass->vertexBuffer_);
  glGenBuffers(1, &pass->indexBuffer_);
  glGenBuffers(1, &pass->instanceBuffer_);
  glBindVertexArray(pass->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
  // The vertex array object records the index buffer binding, so this has to happen while vao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  for (GLuint a = kFirstInstanceAttribute; a <= 10; ++a) {
    glEnableVertexAttribArray(a);
    // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are left to Issue, since they differ from run to run.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return pass;
}

// Needs the OpenGL context still current.
MeshPass::~MeshPass() {
  glDeleteVertexArrays(1, &vao_);
  for (unsigned* buffer : {&vertexBuffer_, &indexBuffer_, &instanceBuffer_}) glDeleteBuffers(1, buffer);
}

void MeshPass::Prepare(const std::vector<DrawMesh>& meshes, const FrameView& frame) {
  instances_.clear();
  opaque_.clear();
  hulls_.clear();
  transparent_.clear();
  triangles_ = 0;
  if (meshes.empty()) return;

  auto append = [&](const Order& order, std::vector<Draw>& draws) {
    const DrawMesh& mesh = meshes[size_t(order.mesh)];
    Instance instance;
    for (int c = 0; c < 4; ++c) instance.model[c] = mesh.model[c];
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mesh.model)));
    for (int c = 0; c < 3; ++c) instance.normalMatrix[c] = normalMatrix[c];
    instance.colour = glm::clamp(mesh.colour, 0.0f, 1.0f);
    instance.unlit = mesh.unlit ? 1.0f : 0.0f;
    const bool mirrored = order.group % 2 == 1;
    const int index = int(instances_.size());
    instances_.push_back(instance);
    triangles_ += ranges_[int(mesh.kind)][order.level].count / 3;
    // Only the latest run can grow, because its instances must lie next to each other in the
    // buffer. Box, box, sphere, box in transparent order therefore gives three draws, not two.
    if (!draws.empty() && draws.back().kind == mesh.kind && draws.back().level == order.level &&
        draws.back().mirrored == mirrored) {
      ++draws.back().instanceCount;
    } else {
      draws.push_back({mesh.kind, order.level, mirrored, index, 1});
    }
  };
  auto orderOf = [&](int i) {
    const DrawMesh& mesh = meshes[size_t(i)];
    const int level = LevelOf(mesh, frame);
    // A mirroring view (the game camera keeps +x on the right while looking along +z) flips the winding too.
    const bool mirrored = glm::determinant(glm::mat3(mesh.model)) * glm::determinant(glm::mat3(frame.view)) < 0.0f;
    // The level is below kLevelCount and the winding is 0 or 1, so each combination has its own
    // number: kind 2, level 3, mirrored gives (2 * 7 + 3) * 2 + 1 = 35. append reads the winding
    // back from the lowest bit.
    return Order{(int(mesh.kind) * kLevelCount + level) * 2 + (mirrored ? 1 : 0), (frame.view * mesh.model[3]).z, i,
                 level};
  };

  // Opaque: one instanced draw per kind, level and winding; nearest first inside it, so that the depth test
  // spares the shading of what lies behind.
  for (const bool hulls : {false, true}) {
    order_.clear();
    for (int i = 0; i < int(meshes.size()); ++i) {
      const DrawMesh& mesh = meshes[size_t(i)];
      if (mesh.colour.w >= 1.0f && mesh.hull == hulls) order_.push_back(orderOf(i));
    }
    std::sort(order_.begin(), order_.end(), [](const Order& a, const Order& b) {
      return a.group != b.group ? a.group < b.group : a.depth > b.depth;
    });
    for (const Order& order : order_) append(order, hulls ? hulls_ : opaque_);
  }

  // Transparent: farthest first, whatever their kind.
  order_.clear();
  for (int i = 0; i < int(meshes.size()); ++i) {
    const float alpha = meshes[size_t(i)].colour.w;
    // Meshes with an alpha of 0 or less land in no list and cost nothing. Hulls are drawn only at
    // full alpha.
    if (alpha < 1.0f && alpha > 0.0f && !meshes[size_t(i)].hull) order_.push_back(orderOf(i));
  }
  // Stable, so meshes at equal depth keep their list order and blend the same way from frame to
  // frame.
  std::stable_sort(order_.begin(), order_.end(), [](const Order& a, const Order& b) { return a.depth < b.depth; });
  for (const Order& order : order_) append(order, transparent_);

  const size_t bytes = instances_.size() * sizeof(Instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Grows to at least double, so a slowly rising mesh count does not resize the buffer every
  // frame.
  if (bytes > instanceBufferBytes_) instanceBufferBytes_ = std::max(bytes, instanceBufferBytes_ * 2);
  // Passing null replaces the storage, so the driver need not wait for draws still reading last
  // frame's instances.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceBufferBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
}

const GlProgram& MeshPass::ProgramFor(PrimitiveKind kind) const {
  return kind == PrimitiveKind::Plane ? *vertexLitProgram_ : *program_;
}

void MeshPass::SetUniforms(const FrameView& frame, const DrawLight& light) {
  const float length = glm::length(light.direction);
  // The light's direction points the way it travels, while the shaders want the way towards it.
  // One too short to normalise counts as shining straight down.
  const glm::vec3 toLight = length > 1e-6f ? -light.direction / length : glm::vec3(0, 1, 0);
  const glm::vec3 lightColour = light.colour * light.intensity;
  const glm::vec3 ground = light.ambientColour * 0.55f;
  // Uniforms belong to a program, so both need them whichever the runs use. This leaves the second
  // in use; Issue selects its own.
  for (const GlProgram* program : {program_.get(), vertexLitProgram_.get()}) {
    program->Use();
    glUniformMatrix4fv(program->Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform3fv(program->Uniform("uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform3fv(program->Uniform("uViewForward"), 1, glm::value_ptr(frame.forward));
    glUniform1f(program->Uniform("uOrthographic"), frame.orthographic ? 1.0f : 0.0f);
    glUniform3fv(program->Uniform("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(program->Uniform("uLightColour"), 1, glm::value_ptr(lightColour));
    glUniform3fv(program->Uniform("uSkyAmbient"), 1, glm::value_ptr(light.ambientColour));
    glUniform3fv(program->Uniform("uGroundAmbient"), 1, glm::value_ptr(ground));
  }
}

int MeshPass::Issue(const std::vector<Draw>& draws) {
  glBindVertexArray(vao_);
  // glVertexAttribPointer captures the buffer bound here, so it must be the instance buffer before
  // the loop starts.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = sizeof(Instance);
  const GlProgram* current = nullptr;
  for (const Draw& draw : draws) {
    if (const GlProgram* program = &ProgramFor(draw.kind); program != current) {
      program->Use();
      current = program;
    }
    // No base-instance draws in OpenGL ES 3.0: the instance attributes are pointed at the run instead.
    const size_t base = size_t(draw.firstInstance) * sizeof(Instance);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
    }
    for (GLuint c = 0; c < 3; ++c) {
      glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride,
                            at(offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, colour)));
    glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, unlit)));
    // Mirrored triangles arrive clockwise; telling OpenGL so keeps the caller's face culling right
    // for them. The default is restored after the loop for whatever draws next.
    glFrontFace(draw.mirrored ? GL_CW : GL_CCW);
    const IndexRange& range = ranges_[int(draw.kind)][draw.level];
    glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(range.first) * sizeof(std::uint32_t)), draw.instanceCount);
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  return int(draws.size());
}

int MeshPass::DrawOpaque(const FrameView& frame, const DrawLight& light) {
  if (opaque_.empty()) return 0;
  SetUniforms(frame, light);
  return Issue(opaque_);
}

int MeshPass::DrawHulls(const FrameView& frame, const DrawLight& light) {
  // The early return skips the uniform uploads too, and leaves the OpenGL state untouched.
  if (hulls_.empty()) return 0;
  SetUniforms(frame, light);
  return Issue(hulls_);
}

int MeshPass::DrawTransparent(const FrameView& frame, const DrawLight& light) {
  if (transparent_.empty()) return 0;
  SetUniforms(frame, light);
  return Issue(transparent_);
}

}  // namespace botyard
