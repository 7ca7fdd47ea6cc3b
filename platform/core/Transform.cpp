/*
 * Keeps an object's local position, rotation and scale, and derives world matrices and rotations
 * from them on demand. The local fields can be written directly, so nothing announces a change:
 * Refresh compares them with the copy in seen_ and takes a new number from a shared clock when
 * they differ. ChainVersion does this up to the root and returns the newest number, and each
 * cached world value is rebuilt when that number is later than its own stamp.
 */
#include "platform/core/Transform.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Lanes.h"
#include "platform/core/SceneObject.h"

namespace botyard {

namespace {
// Shared by every transform; only ever compared, so its absolute value means nothing.
uint64_t clock = 0;

// Bits rather than ==, because a NaN is unequal to itself and would make Refresh report a change
// on every call. 0.0 and -0.0 count as different, which costs one needless rebuild.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

Transform::Transform(SceneObject* owner)
    : owner_(owner), seen_{localPosition, localRotation, localScale, nullptr}, version_(++clock) {}

Transform* Transform::Parent() const {
  SceneObject* p = owner_->Parent();
  return p ? &p->transform : nullptr;
}

uint64_t Transform::Refresh() const {
  const SceneObject* parent = owner_->Parent();
  if (seen_.parent != parent || !SameBits(seen_.position, localPosition) || !SameBits(seen_.rotation, localRotation) ||
      !SameBits(seen_.scale, localScale)) {
    seen_ = Seen{localPosition, localRotation, localScale, parent};
    localValid_ = false;
    version_ = ++clock;
  }
  return version_;
}

uint64_t Transform::ChainVersion() const {
  uint64_t v = Refresh();
  for (const Transform* p = Parent(); p; p = p->Parent()) {
    uint64_t pv = p->Refresh();
    if (pv > v) v = pv;
  }
  return v;
}

const glm::mat4& Transform::Local() const {
  // Built from seen_, not from the live fields, so Refresh must have run first. LocalToWorld sees
  // to that: its ChainVersion call refreshes this transform and every ancestor.
  if (!localValid_) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), seen_.position);
    m *= glm::mat4_cast(seen_.rotation);
    local_ = glm::scale(m, seen_.scale);
    localValid_ = true;
  }
  return local_;
}

glm::mat4 Transform::LocalToWorld() const {
  if (ChainVersion() > worldAt_) {
    // Innermost first, as the chain has always been multiplied: the same product bit for bit.
    glm::mat4 m = Local();
    for (Transform* p = Parent(); p; p = p->Parent()) m = p->Local() * m;
    world_ = m;
    // The clock is at least as high as any version handed out so far, and the next change anywhere
    // gets a higher one. With a stamp of 7, a parent moved later gets 8 or more, and the test
    // above fires.
    worldAt_ = clock;
  }
  return world_;
}

glm::mat4 Transform::WorldToLocal() const {
  if (ChainVersion() > inverseAt_) {
    inverse_ = glm::inverse(LocalToWorld());
    inverseAt_ = clock;
  }
  return inverse_;
}

glm::vec3 Transform::Position() const {
  Transform* p = Parent();
  // Only the parent's matrix is needed, so moving this object alone does not force its own world
  // matrix to be rebuilt.
  return p ? glm::vec3(p->LocalToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  Transform* p = Parent();
  localPosition = p ? glm::vec3(p->WorldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::Rotation() const {
  Transform* parent = Parent();
  if (!parent) return localRotation;
  if (ChainVersion() > rotationAt_) {
    glm::quat q = localRotation;
    for (Transform* p = parent; p; p = p->Parent()) q = p->localRotation * q;
    rotation_ = q;
    rotationAt_ = clock;
  }
  return rotation_;
}

const glm::quat& Transform::InverseRotation() const {
  const uint64_t version = ChainVersion();
  if (version > inverseRotationAt_) {
    inverseRotation_ = glm::inverse(Rotation());
    inverseRotationAt_ = clock;
  }
  return inverseRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  Transform* p = Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // stops rounding errors from building up over repeated calls.
  localRotation = glm::normalize(p ? p->InverseRotation() * world : world);
}

void Transform::ToChildSpace(const Transform* parent, std::span<glm::vec3> positions, std::span<glm::quat> rotations) {
  // Converts world values in place, as SetPosition and SetRotation would one by one; without a
  // parent the positions already are local. Lanes take groups of four and the plain loops the
  // rest: of 10 entries, 8 and then 2.
  std::size_t i = 0;
  if (!parent) {
#if BOTYARD_LANES
    for (; i + 4 <= rotations.size(); i += 4) lanes::Normalize(lanes::Q4::Load(&rotations[i])).Store(&rotations[i]);
#endif
    for (; i < rotations.size(); ++i) rotations[i] = glm::normalize(rotations[i]);
    return;
  }
  const glm::mat4 toLocal = parent->WorldToLocal();
  const glm::quat unturn = parent->InverseRotation();
#if BOTYARD_LANES
  for (; i + 4 <= positions.size(); i += 4)
    lanes::TransformPoint(toLocal, lanes::V3::Load(&positions[i])).Store(&positions[i]);
#endif
  for (; i < positions.size(); ++i) positions[i] = glm::vec3(toLocal * glm::vec4(positions[i], 1.0f));
  i = 0;
#if BOTYARD_LANES
  for (; i + 4 <= rotations.size(); i += 4)
    lanes::Normalize(lanes::Multiply(unturn, lanes::Q4::Load(&rotations[i]))).Store(&rotations[i]);
#endif
  for (; i < rotations.size(); ++i) rotations[i] = glm::normalize(unturn * rotations[i]);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = FromEuler(degrees); }

glm::vec3 Transform::LossyScale() const {
  // Scales are multiplied axis by axis and the rotations between levels are ignored, so an
  // unevenly scaled parent with a turned child gives an approximation.
  glm::vec3 s = localScale;
  for (Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale;
  return s;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

glm::quat Transform::FromEuler(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector from right to left: z first, then x, then y. ToEuler relies on this order.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
  // Inverse of FromEuler (y * x * z), angles in [0, 360). x comes from atan2 of its sine and cosine rather
  // than asin, which loses most of its precision near ±90°.
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  float sx = -m[2][1];
  // The root is never negative, so x lies within ±90° before wrapping and steeper angles come back
  // in another form: (100, 0, 0) returns as (80, 180, 180), the same rotation.
  float cx = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  float x = std::atan2(sx, cx);
  float y, z;
  if (cx > 1e-5f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: only y - z (or y + z) is defined; all of it goes to y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // Rounding can turn 0 into a tiny negative angle, which would otherwise show up as almost 360.
    if (w >= 359.9995f) w = 0.0f;
    return w;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& upHint) {
  float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  glm::vec3 f = forward / len;
  glm::vec3 up = upHint;
  // An up hint almost parallel to the direction would make the cross product below vanish. World y
  // replaces it, or z when the direction itself is close to vertical: looking along (0, 1, 0) uses
  // z.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace botyard
