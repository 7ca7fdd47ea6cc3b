#pragma once
// The lit primitives of a frame: opaque ones grouped by kind and drawn instanced, nearest first within a group,
// then the outline shells (their inside only, the same way), then the transparent ones back to front (in runs
// of one kind where the order allows).
//
// Round primitives come in several levels of detail, picked by their size on screen so that the outline
// never strays from the true curve by more than about half a pixel: distant robots cost a few hundred
// triangles instead of a thousand, which is what a software rasteriser spends its time on.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/DrawList.h"
#include "platform/sdl/FrameView.h"

namespace botyard {

class GlProgram;

class MeshPass {
 public:
  // Needs a current context; nothing on failure with `error` set.
  static std::unique_ptr<MeshPass> Create(std::string& error);
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Sorts the frame's meshes and uploads their instance data.
  void Prepare(const std::vector<DrawMesh>& meshes, const FrameView& frame);
  // Each returns its number of draw calls. The caller sets depth and blend state.
  int DrawOpaque(const FrameView& frame, const DrawLight& light);
  // The outline shells (DrawMesh::hull), grouped as the opaque meshes are; the caller culls front faces.
  int DrawHulls(const FrameView& frame, const DrawLight& light);
  int DrawTransparent(const FrameView& frame, const DrawLight& light);
  // Triangles drawn by the last Prepare's meshes.
  int Triangles() const { return triangles_; }

  // Segments around the axis of each level of detail.
  static constexpr int kLevelCount = 7;
  static constexpr int kLevelSegments[kLevelCount] = {8, 12, 16, 24, 32, 48, 64};
  // The level for a round primitive whose radius around its axis covers `radiusPixels` on screen.
  static int LevelFor(float radiusPixels);

 private:
  struct Instance {
    glm::vec4 model[4];
    glm::vec3 normalMatrix[3];
    glm::vec4 colour;
    float unlit;
  };
  struct Draw {
    PrimitiveKind kind;
    int level;
    bool mirrored;  // a negative scale turns the triangles round
    int firstInstance;
    int instanceCount;
  };
  struct IndexRange {
    int first = 0;
    int count = 0;
  };

  MeshPass() = default;
  int LevelOf(const DrawMesh& mesh, const FrameView& frame) const;
  const GlProgram& ProgramFor(PrimitiveKind kind) const;
  void SetUniforms(const FrameView& frame, const DrawLight& light);
  int Issue(const std::vector<Draw>& draws);

  // Lit per pixel, and per vertex for flat surfaces (see RendererShaders.h).
  std::unique_ptr<GlProgram> program_, vertexLitProgram_;
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
  size_t instanceBufferBytes_ = 0;
  IndexRange ranges_[kPrimitiveKindCount][kLevelCount];
  std::vector<Instance> instances_;
  std::vector<Draw> opaque_, hulls_, transparent_;
  struct Order {
    int group;    // kind, level and winding
    float depth;  // view-space z: larger is nearer
    int mesh;
    int level;
  };
  std::vector<Order> order_;  // scratch: sort keys of the frame's meshes
  int triangles_ = 0;
};

}  // namespace botyard
