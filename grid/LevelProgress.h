#pragma once
// Moves its object (the marker on the HUD's progress bar) from where it stands before the first frame
// towards `goal`, by the share of the level's robots already dealt with, so that a LevelSlider measuring the
// marker against the goal fills the bar by the same share.
#include <cstdint>

#include <glm/glm.hpp>

#include "grid/Levell.h"
#include "platform/core/Component.h"

namespace botyard {

class LevelProgress : public Component {
 public:
  Ref<SceneObject> goal;       // authored: the end of the bar
  int32_t total = 0;           // robots the level has been given so far: every rise of its count
  float progress = 0;          // 0 … 1, where the marker stands
  glm::vec3 startPosition{0};  // local position before the first frame

  void Start() override;
  void Update() override;

  // The share of the level done, from its count and its robots still walking; updates `total`.
  float Measure(const Levell& level);

 private:
  Ref<Levell> level_;    // the level being measured: a new one starts the count afresh
  int32_t lastCount_ = 0;
  bool won_ = false;
};

}  // namespace botyard
