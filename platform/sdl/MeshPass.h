#pragma once
// The lit primitives of a frame: opaque ones grouped by kind and drawn instanced, then the transparent ones
// back to front (in runs of one kind where the order allows).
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
  int DrawTransparent(const FrameView& frame, const DrawLight& light);

 private:
  struct Instance {
    glm::vec4 model[4];
    glm::vec3 normalMatrix[3];
    glm::vec4 colour;
    float unlit;
  };
  struct Draw {
    PrimitiveKind kind;
    bool mirrored;  // a negative scale turns the triangles round
    int firstInstance;
    int instanceCount;
  };
  struct IndexRange {
    int first = 0;
    int count = 0;
  };

  MeshPass() = default;
  void SetUniforms(const FrameView& frame, const DrawLight& light);
  int Issue(const std::vector<Draw>& draws);

  std::unique_ptr<GlProgram> program_;
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0;
  size_t instanceBufferBytes_ = 0;
  IndexRange ranges_[kPrimitiveKindCount];
  std::vector<Instance> instances_;
  std::vector<Draw> opaque_, transparent_;
  std::vector<std::pair<float, int>> order_;  // scratch: sort keys of the frame's meshes
};

}  // namespace botyard
