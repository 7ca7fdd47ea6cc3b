/*
 * Mirrors each collider component into one physics world shape, tied to it by `id_`, where 0 means
 * not registered. The first enable registers the shape, later ones update it, and disabling keeps
 * the id so the same shape can be switched on again. Destroying gives up both the shape and the
 * id. The subclasses differ only in the shape Describe builds from their fields.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Reflect.h"
#include "platform/physics/PhysicsSystem.h"

namespace botyard {

BOTYARD_COMPONENT(BoxCollider) {
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
  t.Field("isTrigger", &BoxCollider::isTrigger);
}

BOTYARD_COMPONENT(SphereCollider) {
  t.Field("center", &SphereCollider::center);
  t.Field("radius", &SphereCollider::radius);
  t.Field("isTrigger", &SphereCollider::isTrigger);
}

BOTYARD_COMPONENT(CapsuleCollider) {
  t.Field("center", &CapsuleCollider::center);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("isTrigger", &CapsuleCollider::isTrigger);
}

void Collider::OnEnable() {
  PhysicsSystem& physics = PhysicsSystem::Get();
  physics.PushPose(gameObject());
  ColliderDesc desc = Describe();
  // Describe passes only shape and trigger flag, so the enabled state is set by the caller.
  desc.enabled = true;
  if (id_ == 0) {
    id_ = physics.World().AddCollider(PhysicsSystem::KeyOf(gameObject()), desc);
    physics.AddCollider(this, id_);
  } else {
    // Fields may have changed while it was off.
    physics.World().SetCollider(id_, desc);
  }
}

// The world ends this collider's contacts (their exits come with the next step); enabling it again while it
// still overlaps gives a fresh enter.
void Collider::OnDisable() {
  if (id_ != 0) PhysicsSystem::Get().World().SetColliderEnabled(id_, false);
}

void Collider::OnDestroy() {
  if (id_ == 0) return;
  PhysicsSystem& physics = PhysicsSystem::Get();
  physics.World().RemoveCollider(id_);
  // Undoes the AddCollider of the first enable, so the system's entry doesn't outlive this
  // component.
  physics.ForgetCollider(id_);
  id_ = 0;
}

void Collider::Refresh() {
  // Before the first enable there is nothing to update, and OnEnable will read the current fields.
  if (id_ == 0) return;
  ColliderDesc desc = Describe();
  // Resizing a disabled collider must not switch it back on.
  desc.enabled = IsLive();
  PhysicsSystem::Get().World().SetCollider(id_, desc);
}

ColliderDesc BoxCollider::Describe() const { return ColliderDesc::Box(center, size, isTrigger); }

ColliderDesc SphereCollider::Describe() const { return ColliderDesc::Sphere(center, radius, isTrigger); }

ColliderDesc CapsuleCollider::Describe() const { return ColliderDesc::Capsule(center, radius, height, isTrigger); }

}  // namespace botyard
