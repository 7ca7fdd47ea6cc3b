/*
 * Hands a component's body settings and motion calls to the physics world, under its game object's
 * key. Enabling pushes the transform's pose, then the description; disabling or destroying
 * withdraws the body. Motion calls need a live component, and the world ignores them for keys it
 * is not simulating.
 */
#include "platform/physics/Body.h"

#include "platform/core/Reflect.h"
#include "platform/physics/PhysicsSystem.h"

namespace botyard {

BOTYARD_COMPONENT(Body) {
  t.Field("isKinematic", &Body::isKinematic);
  t.Field("useGravity", &Body::useGravity);
  t.Field("mass", &Body::mass);
}

namespace {
BodyKey KeyOf(const Body* b) { return PhysicsSystem::KeyOf(b->gameObject()); }
}  // namespace

void Body::OnEnable() {
  PhysicsSystem& physics = PhysicsSystem::Get();
  // The pose first, so that a simulated body starts where its transform is.
  physics.PushPose(gameObject());
  physics.World().SetBody(KeyOf(this), Desc());
}

// A snapshot: a mass or useGravity written directly waits for the next SetBody made here, as
// SetKinematic edits the description the world already holds.
BodyDesc Body::Desc() const {
  return BodyDesc{.kinematic = isKinematic, .mass = mass, .useGravity = useGravity, .meetsSimulated = meetsSimulated_};
}

void Body::SetMeetsSimulated(bool meets) {
  if (meetsSimulated_ == meets) return;
  meetsSimulated_ = meets;
  // An object on its way out has left the world already.
  if (IsLive() && !gameObject()->IsDestroyed()) PhysicsSystem::Get().World().SetBody(KeyOf(this), Desc());
}

// A body that is off leaves its colliders behind as static ones.
void Body::OnDisable() { PhysicsSystem::Get().World().RemoveBody(KeyOf(this)); }

// Does nothing after OnDisable, as the world returns early when the key has no body.
void Body::OnDestroy() { PhysicsSystem::Get().World().RemoveBody(KeyOf(this)); }

void Body::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (!IsLive()) return;
  PhysicsSystem& physics = PhysicsSystem::Get();
  // A body turning simulated starts from the world's stored pose, so the transform's current one
  // goes in first.
  if (!kinematic) physics.PushPose(gameObject());
  physics.World().SetKinematic(KeyOf(this), kinematic);
}

glm::vec3 Body::Velocity() const {
  if (!IsLive()) return glm::vec3(0.0f);
  return PhysicsSystem::Get().World().LinearVelocity(KeyOf(this));
}

void Body::SetVelocity(const glm::vec3& v) {
  if (IsLive()) PhysicsSystem::Get().World().SetLinearVelocity(KeyOf(this), v);
}

void Body::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!IsLive()) return;
  PhysicsWorld& world = PhysicsSystem::Get().World();
  BodyKey key = KeyOf(this);
  switch (mode) {
    case ForceMode::Force: world.AddForce(key, force); break;
    case ForceMode::Impulse: world.AddImpulse(key, force); break;
    // Mass plays no part: velocity (0, 2, 0) plus (0, 3, 0) gives (0, 5, 0).
    case ForceMode::VelocityChange: world.SetLinearVelocity(key, world.LinearVelocity(key) + force); break;
  }
}

}  // namespace botyard
