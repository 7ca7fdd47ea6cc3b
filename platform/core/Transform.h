#pragma once
// Local and world pose of a scene object. World values are computed through the parent chain on demand and
// kept until a local value somewhere up the chain (or the chain itself) changes. The local values are plain
// public members, so a cache cannot be told about writes: it remembers the bits it was built from and checks
// them on the next read, which costs a few compares per level instead of a matrix per level.
#include <cstdint>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace botyard {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject* owner);

  SceneObject* Owner() const { return owner_; }
  Transform* Parent() const;

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  // Changes whenever the world pose may have changed: a local value or the parent of this transform or of any
  // transform up the chain. For caches of values derived from the world pose; never 0.
  uint64_t WorldVersion() const { return ChainVersion(); }

  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& world);
  // Turns world poses into the local values that SetPosition and SetRotation of a child of `parent` would
  // write, bit for bit, with the parent's world values taken once for all of them. A null parent stands for
  // a root: positions stay, rotations are normalised as SetRotation normalises them.
  static void ToChildSpace(const Transform* parent, std::span<glm::vec3> positions, std::span<glm::quat> rotations);
  // Euler angles in degrees (x, y, z), applied z, then x, then y (the usual game-engine order).
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);
  // Rotation whose forward (+z) looks along `forward` with `up` as up; identity for a zero direction.
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

 private:
  // The local values (and parent) the caches below were last checked against; compared bit for bit, so that
  // a cached result is always the one a fresh computation would give.
  struct Seen {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    const SceneObject* parent;
  };
  // Brings `seen_` up to date and returns this transform's version: a tick of a clock shared by all
  // transforms, taken whenever its local values or parent are found changed (and at construction).
  uint64_t Refresh() const;
  // The newest version on the chain from this transform to the root, all refreshed.
  uint64_t ChainVersion() const;
  const glm::quat& InverseRotation() const;
  // The local matrix of `seen_`; call Refresh first.
  const glm::mat4& Local() const;

  SceneObject* owner_;
  mutable Seen seen_;
  mutable uint64_t version_;
  mutable bool localValid_ = false;
  mutable glm::mat4 local_{1.0f};
  // Each cache holds the clock at which it was computed; it is good while no version on the chain is newer.
  mutable uint64_t worldAt_ = 0;
  mutable glm::mat4 world_{1.0f};
  mutable uint64_t inverseAt_ = 0;
  mutable glm::mat4 inverse_{1.0f};
  mutable uint64_t rotationAt_ = 0;
  mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // glm::inverse(Rotation()), for the children that set their world rotation.
  mutable uint64_t inverseRotationAt_ = 0;
  mutable glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace botyard
