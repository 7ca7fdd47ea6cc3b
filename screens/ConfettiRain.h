#pragma once
// Confetti drawn as UI, on a canvas of its own above the screens, so that it falls in front of their dim
// layers (effects in the world are drawn under every canvas). Each time it is switched on its pieces burst
// up from `origin`, slow down in the air, fall fluttering and spinning; while `loop` is on, a piece that
// leaves the bottom comes back in above the top, so the burst turns into a rain.
//
// Its pieces never catch the pointer: the controls of the screens below stay usable through it. Random
// choices come from the looks' stream, so the confetti never changes the robots that come.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace botyard {

class ConfettiRain : public Component {
 public:
  int count = 90;
  glm::vec2 origin{0.5f, 0.55f};  // fractions of the canvas size
  float speedMin = 900.0f;        // canvas units per second
  float speedMax = 2200.0f;
  float spread = 0.55f;   // 0: straight up, 1: any direction
  float gravity = 1800.0f;
  float drag = 3.0f;      // per second: the air slows paper down to a flutter
  float sway = 60.0f;     // canvas units per second of side-to-side drift while falling
  glm::vec2 sizeMin{14.0f, 22.0f};
  glm::vec2 sizeMax{24.0f, 40.0f};
  std::vector<glm::vec4> colors{glm::vec4(1.0f)};
  bool loop = true;

  void OnEnable() override;
  void Update() override;

  // The pieces, for the curious (tests): built at the first showing.
  const std::vector<Ref<SceneObject>>& Pieces() const { return objects_; }

 private:
  struct Piece {
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    float angle = 0.0f, spin = 0.0f;   // degrees, degrees per second
    float phase = 0.0f, flip = 0.0f;   // the paper turning over: radians, radians per second
  };
  void Build();
  glm::vec2 CanvasSize() const;
  void Burst(Piece& p, glm::vec2 size);
  void Rain(Piece& p, glm::vec2 size);
  void Show(size_t i);

  std::vector<Piece> pieces_;
  std::vector<Ref<SceneObject>> objects_;
};

}  // namespace botyard
