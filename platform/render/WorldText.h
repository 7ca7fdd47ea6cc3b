#pragma once
// A text in the 3D world, facing the camera (the robots' floating "+1"). With a lifetime it rises at
// `riseSpeed` (world units per second, straight up), fades out over the second half of its lifetime and
// destroys its object when the lifetime is over. Without one it stays put, fully opaque.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace botyard {

class WorldText : public Component {
 public:
  std::string text;
  std::string key;  // of the string table: sets the text in the current language as it is read
  glm::vec4 color{1.0f};
  float size = 0.8f;      // world height of a line
  float lifetime = 0.0f;  // 0: stays
  float riseSpeed = 0.0f;
  bool outline = true;

  void Update() override;
  float Age() const { return age_; }
  float CurrentAlpha() const;

 private:
  float age_ = 0.0f;
};

}  // namespace botyard
