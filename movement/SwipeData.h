#pragma once
// One swipe, as the detector announces it: screen pixels, y up.
#include <glm/glm.hpp>

#include "movement/SwipeDirection.h"

namespace botyard {

struct SwipeData {
  glm::vec2 StartPosition{0.0f};  // where the finger is now
  glm::vec2 EndPosition{0.0f};    // where the previous swipe ended, or the press
  SwipeDirection Direction = SwipeDirection::Up;
};

}  // namespace botyard
