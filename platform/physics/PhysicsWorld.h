#pragma once
// The physics world: colliders, bodies and trigger contacts on Bullet.
//
// Everything is addressed by a "body key", an opaque 64-bit number chosen by the caller (the component layer
// passes the object's handle). A key owns any number of colliders (a compound) and at most one body:
// - a key whose body is not kinematic is simulated: Bullet moves it, read it back with GetPose after Step;
// - any other key (kinematic body, or colliders only) is moved by its transform: push it with SetPose.
//
// Trigger contacts: after each step, every pair of enabled colliders of different keys that overlap, with at
// least one of them a trigger, is a contact, whatever moves them (kinematic and static pairs included). Step
// returns the events of that step: the Exits, then the Enters, each sorted by collider ids, so the order
// depends only on the calls made, never on addresses. Disabling or removing a collider ends its contacts at
// once: their Exits come with the next step, and a collider re-enabled while it still overlaps gets a fresh
// Enter at the next step.
//
// Sizes follow the transform's scale: a box scales per axis, a sphere by the largest axis, a capsule's radius
// by the larger of x and z and its height by y. A capsule's height is its full length along y, caps included.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace botyard {

using BodyKey = uint64_t;
// Colliders are numbered from 1 in the order they are added; 0 is no collider. Numbers are never reused.
using ColliderId = uint32_t;

enum class ColliderShape { Box, Sphere, Capsule };

struct ColliderDesc {
  ColliderShape shape = ColliderShape::Box;
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};  // box only
  float radius = 0.5f;   // sphere and capsule
  float height = 2.0f;   // capsule only, along y
  bool trigger = false;
  bool enabled = true;

  static ColliderDesc Box(const glm::vec3& centre, const glm::vec3& size, bool trigger = false) {
    return {.shape = ColliderShape::Box, .centre = centre, .size = size, .trigger = trigger};
  }
  static ColliderDesc Sphere(const glm::vec3& centre, float radius, bool trigger = false) {
    return {.shape = ColliderShape::Sphere, .centre = centre, .radius = radius, .trigger = trigger};
  }
  static ColliderDesc Capsule(const glm::vec3& centre, float radius, float height, bool trigger = false) {
    return {.shape = ColliderShape::Capsule, .centre = centre, .radius = radius, .height = height, .trigger = trigger};
  }
};

struct BodyDesc {
  bool kinematic = false;
  float mass = 1.0f;
  bool useGravity = true;
  // Kinematic bodies only: false keeps the key out of the simulation altogether, so simulated bodies pass
  // through its solid colliders (its colliders still meet triggers). For crowds that no simulated body
  // reaches: every body in the simulation's tree is tested against the ones it overlaps as it moves.
  bool meetsSimulated = true;
};

struct PhysicsPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

struct TriggerEvent {
  enum class Kind { Enter, Exit };
  Kind kind = Kind::Enter;
  // colliderA < colliderB.
  BodyKey keyA = 0;
  ColliderId colliderA = 0;
  BodyKey keyB = 0;
  ColliderId colliderB = 0;

  bool operator==(const TriggerEvent&) const = default;
};

class PhysicsWorld {
 public:
  static constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Colliders. Calls with an unknown id do nothing (getters answer false / nullopt).
  ColliderId AddCollider(BodyKey key, const ColliderDesc& desc);
  void SetCollider(ColliderId id, const ColliderDesc& desc);  // new shape, flags and all
  void SetColliderEnabled(ColliderId id, bool enabled);
  void SetColliderTrigger(ColliderId id, bool trigger);
  void RemoveCollider(ColliderId id);
  std::optional<ColliderDesc> Collider(ColliderId id) const;

  // Bodies. SetBody adds the key's body or changes its settings; velocity and forces apply to simulated
  // bodies only. A body switched from kinematic to simulated starts from its last pose, at rest.
  void SetBody(BodyKey key, const BodyDesc& desc);
  void RemoveBody(BodyKey key);
  std::optional<BodyDesc> Body(BodyKey key) const;
  void SetKinematic(BodyKey key, bool kinematic);
  void SetMass(BodyKey key, float mass);
  void SetLinearVelocity(BodyKey key, const glm::vec3& velocity);
  glm::vec3 LinearVelocity(BodyKey key) const;
  void SetAngularVelocity(BodyKey key, const glm::vec3& radiansPerSecond);
  // Force: applied over the next step. Impulse: changes the velocity at once by impulse / mass.
  void AddForce(BodyKey key, const glm::vec3& force);
  void AddImpulse(BodyKey key, const glm::vec3& impulse);
  bool IsSimulated(BodyKey key) const;
  // Changes whenever a key starts or stops being simulated (or goes): while it holds, every IsSimulated
  // answer holds too.
  uint64_t SimulationChanges() const;

  // Poses. SetPose on a simulated key teleports it (keeping its velocity).
  void SetPose(BodyKey key, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
  std::optional<PhysicsPose> GetPose(BodyKey key) const;

  // Removes the key's colliders (ending their contacts) and its body.
  void RemoveKey(BodyKey key);
  bool HasKey(BodyKey key) const;

  // One fixed step of dt seconds, then the trigger contacts. The span stays valid until the next Step.
  std::span<const TriggerEvent> Step(float dt);
  std::span<const TriggerEvent> Events() const;
  // Number of collider pairs in contact as of the last step, less those ended since by disabling or removal.
  size_t ContactCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace botyard
