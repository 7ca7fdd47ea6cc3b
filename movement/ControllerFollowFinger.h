#pragma once
// How the player aims and throws: the finger's horizontal travel slides the indicator within a limit, the rig
// eases after it (turning to face it), and lifting the finger throws the hook below the rig.
#include <string>

#include <glm/glm.hpp>

#include "movement/ControllerDirection.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace botyard {

class ControllerFollowFinger : public Component {
 public:
  enum class RangeType : int32_t { RECTANGLE = 0, ROUND = 1 };

  static constexpr const char* kHolderName = "HolderPlayer";
  static constexpr const char* kIndicatorName = "Indicator";
  static constexpr float kResetDelay = 0.2f;
  static constexpr float kMinLookDistance = 0.1f;

  float moveSpeed = 10.0f;
  float rotateSpeed = 0.15f;
  RangeType rangeType = RangeType::RECTANGLE;
  bool running = false;  // while true all input is ignored; cleared by EndPull
  ControllerDirection movementType = ControllerDirection::Horizontal;
  bool ShowStop = false;
  bool FollowRotate = true;
  bool unStop = false;  // continuous follow; only with RECTANGLE and Horizontal or Vertical
  glm::vec2 moveStepUnit{10.0f, 10.0f};
  glm::vec2 moveRange{0.0f, 0.0f};
  glm::vec2 worldStartPos{0.0f};
  glm::vec2 worldDistance{0.0f};
  glm::vec2 deltaSpeed{0.0f};
  glm::vec3 posStart{0.0f};
  glm::vec3 posCenter{0.0f};
  glm::vec3 posDistance{0.0f};
  bool isReset = false;
  float resetTimer = 0.0f;
  Ref<SceneObject> parentChild;
  Ref<SceneObject> indicatorChild;
  bool stop_dude = false;
  bool isHolder = false;
  float roteteAngleY = 0.0f;

  void Start() override;
  void Update() override;
  // A press that lands on a UI control (the pause button) is the control's: it neither aims nor throws.
  bool PressOnUi() const { return pressOnUi; }

  // The hook below the rig calls this when its pull is over: input counts again.
  void EndPull() { running = false; }
  void GetDistanceMove();
  void Movement();
  void MovementFollow();
  float PointInsideSphere(glm::vec3 point, glm::vec3 center, float radius) const;

  // Set-up, while the scene is built (content tools, tests): puts the rig and the indicator under one
  // "HolderPlayer" object so their local positions share a space. The running game never calls these.
  bool CreateHolder(bool _holder, const std::string& label);
  void CreateIndicator();
 private:
  bool pressOnUi = false;
};

BOTYARD_ENUM_NAMES(ControllerFollowFinger::RangeType, "RECTANGLE", "ROUND");

}  // namespace botyard
