#pragma once
// A control scheme that turns instead of slides: the finger's horizontal travel moves a virtual indicator,
// and the indicator's x sets the turn of `center` about one fixed axis. This object hangs below the centre,
// `radius` away from the world origin, and swings with it. The mode and direction operations are meant to
// be bound to UI buttons; each returns the turn to zero.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "movement/RotateDirection.h"
#include "platform/core/Component.h"

namespace botyard {

class ControllerFollowFingerRotate : public Component {
 public:
  Ref<SceneObject> center;  // the object that turns; becomes this object's parent before the first frame
  float speedRotate = 0.5f;
  float radius = 5.0f;
  int32_t charDirect = 1;  // +1 after CCW, -1 after CW
  RotateDirection rotateType = RotateDirection::RotateZ;  // kept for content; the mode lives in nameType
  std::string nameType = "RotateZ";
  std::string ccw;  // label of the last direction operation
  glm::vec2 moveStepUnit{10.0f, 10.0f};
  glm::vec2 moveRange{0.0f};
  glm::vec2 worldStartPos{0.0f};
  glm::vec2 worldDistance{0.0f};
  glm::vec2 deltaSpeed{0.0f};
  glm::vec3 posStart{0.0f};
  glm::vec3 posDistance{0.0f};
  glm::vec3 indicator{0.0f};

  void Start() override;
  void Update() override;

  void RotateZ();
  void RotateY();
  void RotateX();
  void CW();
  void CCW();
  void ResetTransform();

  void GetDistanceMove();
  void Movement();
  void RotatingAround(glm::vec3 _value);

 private:
  void SelectMode(RotateDirection mode);
};

}  // namespace botyard
