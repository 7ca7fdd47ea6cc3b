#pragma once
// One tile of the factory grid: its content (colour and parked robot), the slide that brings the robot home,
// the doors, and a name that says whether it is occupied.
#include <string>
#include <string_view>
#include <vector>

#include "grid/PlaceableObjectType.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Engine.h"

namespace botyard {

class T_tile : public Component {
 public:
  // Robots travel home at this fixed speed (world units per second); `placeingSpeed` is kept for content.
  static constexpr float kSlideSpeed = 25.0f;
  static constexpr float kArrivedDistance = 0.1f;
  static constexpr float kDoorCloseDelay = 0.7f;
  static constexpr std::string_view kOccupiedSuffix = "_ok";
  static constexpr std::string_view kRobotPrefix = "Robot_to_";

  PlaceableObjectType placeableObjectType = PlaceableObjectType::empty;
  Ref<SceneObject> myRobot;
  std::string tilename;
  bool assignName = false;
  float placeingSpeed = 5.0f;
  std::vector<Ref<AnimationController>> anim;  // door controllers: "state" 1 closed, 0 open

  void Start() override;
  void Update() override;

  void OpenDoor();
  void CloseDoor();

  bool IsEmpty() const { return placeableObjectType == PlaceableObjectType::empty; }
  // Puts the pair (colour, robot) on this tile.
  void SetContent(PlaceableObjectType type, Ref<SceneObject> robot) {
    placeableObjectType = type;
    myRobot = robot;
  }
  void Clear() { SetContent(PlaceableObjectType::empty, {}); }
  // The whole contents of two tiles change places.
  static void Exchange(T_tile& a, T_tile& b);
  // How a robot stands once home: upright on the tile's origin, facing the front of the factory (the tile's
  // -z, towards the camera), whichever way the road had turned it.
  glm::quat ParkedRotation() const;

 private:
  void SetDoors(int state);
  void NameAfterContent();
  void BringRobotHome(SceneObject& robot);
};

}  // namespace botyard
