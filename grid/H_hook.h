#pragma once
// The hook on its rope: thrown by the finger rig, it flies to its target paying out rope, catches up to
// three robots of one colour, is pulled back to its rest point and hands its robots to the factory.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Template.h"

#include "movement/Throwable.h"
#include "platform/animation/AnimationController.h"
#include "platform/rope/Rope.h"

namespace botyard {

class Collider;

class H_hook : public Component, public Throwable {
 public:
  static constexpr float kArrivedDistance = 0.1f;
  static constexpr float kHandOverTolerance = 1e-3f;
  static constexpr float kMaxRopeLength = 15.0f;
  static constexpr float kMinRopeLength = 1.0f;
  static constexpr float kRiseOnCatch = 0.2f;
  static constexpr float kHangSpacing = 2.0f;  // depth between robots hanging under the tip
  static constexpr int kMaxCaught = 3;

  static inline Ref<H_hook> instance;  // the last hook created

  float moveSpeed = 0.0f;
  Ref<SceneObject> sumniUrdtal;  // the tip; caught robots hang below it as its children
  Ref<SceneObject> target;
  Ref<SceneObject> gol;          // rest point
  std::vector<Ref<SceneObject>> points;        // rope guide points along the throw
  std::vector<Ref<SceneObject>> tightenRopes;  // one taut rope piece per guide point
  std::vector<Ref<SceneObject>> hookableObjects;
  Ref<AnimationController> damarAnim;
  Ref<RopeCursor> cursor;
  Ref<Rope> rope;
  float olsNemehHurd = 0.0f;  // rope growth per second on the way out
  float olsHasahHurd = 0.0f;  // rope shrinkage per second on the way back
  bool isthrow = false;
  bool pulling = false;
  // What a catch shows: a world text above the hook saying how many it holds ("2/3"), and a spark on the
  // robot. Optional.
  Template catchCount;
  Template catchSpark;

  void OnCreate() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  void Shidelt() override;
  void HandleRopeMovement();

 private:
  void ShowGuides();
  void FlyOut();
  void PullBack();
  void HandOver();
  void Catch(SceneObject& robot, size_t alreadyCaught);
  void ShowCatch(SceneObject& robot, size_t holding);
  void SetRopeLength(float length);
  float RopeLength() const;
};

}  // namespace botyard
