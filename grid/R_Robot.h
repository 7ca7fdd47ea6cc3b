#pragma once
// Every robot: its colour, the caught reaction, destruction with effects, the tower hit, the level's end.
#include "grid/PlaceableObjectType.h"
#include "platform/animation/AnimationController.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Template.h"

namespace botyard {

class R_Robot : public Component {
 public:
  Ref<AnimationController> anim;
  Template remove;                // at the robot when caught and when destroyed
  Template blast;                 // at the robot when it reaches the tower
  Template coinvfx;
  Template increaseTextTemplate;  // the floating "+1" of a match
  Template matchBurst;            // a burst in the robot's own colour where it was matched (authored switched off)
  PlaceableObjectType placeableObjectType = PlaceableObjectType::yellow_Robot;
  bool isHooked = false;

  // Every robot as it comes into the scene, once: for those that keep a list of the robots on the field.
  static inline Event<R_Robot*> OnCreated;

  void OnCreate() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider* other) override;
  // The hook has caught this robot (its collider is off and its road taken away): at its next Update it
  // leaves the level's robots, puffs and stands still. A robot that starts with both signs is caught too.
  void Caught() { caught_ = true; }
  // Counts the robot off, drops it into the physics simulation and removes it half a second later, with the
  // floating "+1" of a robot the player has dealt with.
  void Ustga();
  // The matched robot's burst, in the colour of its body, at `at` (its tile).
  void BurstAt(const glm::vec3& at);
  // The colour the robot reads as: its body's, the first mesh found on it.
  glm::vec4 BodyColour() const;
  // On its way out (Ustga has run): no longer a robot the hook may take.
  bool IsRemoved() const { return removed; }

 private:
  void Remove(bool withText);
  // The robot's end at its tower, standing or fallen: it stops, blasts and goes, with no "+1".
  void BreakAtTower();

  bool removed = false;
  bool caught_ = false;
};

}  // namespace botyard
