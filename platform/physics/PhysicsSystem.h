#pragma once
// The engine's physics service: owns the PhysicsWorld, pushes kinematic transforms before each step, writes
// simulated bodies back after it and delivers the step's trigger events to the components of both objects,
// skipping any that died meanwhile. Made on first use by Collider and Body.
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace botyard {

class PhysicsSystem : public EngineSystem {
 public:
  static PhysicsSystem& Get() { return Engine::Get().Service<PhysicsSystem>(); }
  PhysicsWorld& World() { return world_; }
  void FixedStep(float dt) override;
  void ObjectDestroyed(SceneObject* object) override;

 private:
  PhysicsWorld world_;
};

}  // namespace botyard
