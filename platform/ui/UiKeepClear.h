#pragma once
// Keeps a UI rect (a tip, a hint) off what the player has to see in the world: the meshes of every object
// tagged `avoidTag` (raised by `avoidAbove` world units, for what is pinned over them) and every drawn path
// with its width, as the main camera shows them, and the rects of the UI objects in `avoidUi` while they are
// shown, `margin` canvas units apart. The rect stays at its authored
// anchored position when that is clear; otherwise it goes to the clear place nearest to it that lies wholly
// within `areaMin`..`areaMax` (fractions of its parent rect). With no clear place at all it stays where it
// was authored. It places itself when enabled and again whenever the screen, the camera or what it avoids
// has changed (checked after every frame).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace botyard {

class MeshRenderer;
class Path;

struct UiBox {
  glm::vec2 min{0.0f}, max{0.0f};
  bool operator==(const UiBox&) const = default;
  bool Overlaps(const UiBox& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

class UiKeepClear : public Component {
 public:
  std::string avoidTag;     // empty: no objects
  float avoidAbove = 0.0f;  // world units added above each avoided object
  bool avoidPaths = true;   // paths drawn on the ground (drawWidth > 0)
  std::vector<Ref<SceneObject>> avoidUi;  // other rects on the same canvas, such as a tutorial's hand
  float margin = 16.0f;     // canvas units
  glm::vec2 areaMin{0.0f};
  glm::vec2 areaMax{1.0f};

  void OnEnable() override;
  void LateUpdate() override;
  // Places the rect now; false when no place is clear (it is then at its authored place).
  bool Place();
  // What the rect keeps off, in canvas units, without the margin.
  std::vector<UiBox> Obstacles() const;

 private:
  struct Signature {
    int width = 0, height = 0;
    glm::vec3 eye{0.0f};
    std::vector<UiBox> obstacles;
    bool operator==(const Signature&) const = default;
  };
  void CollectObstacles(std::vector<UiBox>& out) const;
  bool PlaceAmong(const std::vector<UiBox>& obstacles);

  Signature placedFor_;
  bool placed_ = false;
  // Scratch lists of the frame's look, kept for their room.
  std::vector<UiBox> seen_;
  mutable std::vector<MeshRenderer*> meshes_;
  mutable std::vector<Path*> paths_;
  mutable uint64_t foundAt_ = 0;  // the scene version meshes_ and paths_ were found in; 0: never
};

}  // namespace botyard
