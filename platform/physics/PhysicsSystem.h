#pragma once
// The engine's physics service: owns the PhysicsWorld, pushes kinematic transforms before each step, writes
// simulated bodies back after it and delivers the step's trigger events to the components of both objects,
// skipping any that died meanwhile. Made on first use by Collider and Body.
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace botyard {

class Collider;

class PhysicsSystem : public EngineSystem {
 public:
  static PhysicsSystem& Get() { return Engine::Get().Service<PhysicsSystem>(); }
  PhysicsWorld& World() { return world_; }
  void FixedStep(float dt) override;
  void ObjectDestroyed(SceneObject* object) override;

  // The object's handle is its key in the world.
  static BodyKey KeyOf(const SceneObject* object);
  // Starts following the object's transform (idempotent) and pushes its pose now.
  void PushPose(SceneObject* object);
  void AddCollider(Collider* collider, ColliderId id);
  void ForgetCollider(ColliderId id);

 private:
  struct KeyState {
    Ref<SceneObject> object;
    // Pose as last written back (simulated keys) or pushed, to notice a teleport by game code.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A kinematic or static key: the pose handed to the world at a step (as the world keeps it) and the
    // transform's values it came from. While both still match, pushing again would change nothing.
    bool settled = false;
    glm::vec3 pushedPosition{0.0f};
    glm::quat pushedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pushedScale{1.0f};
    PhysicsPose held;
    bool simulated = false;  // as the world said before this step
  };
  void Track(SceneObject* object);
  void Deliver(ColliderId self, ColliderId other, bool enter);
  // The keys in key order, as each step walks them; remade when keys come or go.
  void RefreshWalk();

  PhysicsWorld world_;
  // Ordered by key and id, so steps and deliveries never depend on addresses.
  std::map<BodyKey, KeyState> keys_;
  std::vector<std::pair<BodyKey, KeyState*>> walk_;  // map nodes never move
  bool walkStale_ = false;
  // The world's SimulationChanges() when each key's `simulated` was last asked; 0: never.
  uint64_t simulationSeen_ = 0;
  std::map<ColliderId, Ref<Collider>> colliders_;
};

}  // namespace botyard
