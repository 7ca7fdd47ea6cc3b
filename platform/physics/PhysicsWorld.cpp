#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/Log.h"
#include "platform/physics/TriggerBroadphase.h"

namespace botyard {

namespace {

// Degenerate sizes (a flat box, a zero radius) would give Bullet shapes with negative inner dimensions.
constexpr float kMinExtent = 1e-4f;
// Bullet takes a mass of zero to mean a body that cannot move, so a simulated body with mass 0 or
// below gets this instead.
constexpr float kMinMass = 1e-4f;

// Trigger detection runs in a world of its own, one object per collider. Solid colliders only meet triggers
// there; the groups keep solid-solid pairs out, and the broadphase never even looks at them (crowds of
// robots would otherwise cost a test per pair of neighbours).
constexpr int kTriggerGroup = 1 << 6;
// A trigger's mask takes both bits (64 | 128 = 192), a solid's only 64, so two solids give 128 &
// 64 = 0 and are never paired.
constexpr int kSolidGroup = 1 << 7;

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// glm's constructor takes w first, while Bullet's takes x, y, z, w.
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return Finite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

bool SameBits(const PhysicsPose& a, const PhysicsPose& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0 &&
         std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0;
}

// Makes a length usable for a shape: -2 becomes 2, while 0, NaN and infinity become kMinExtent.
float Extent(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent; }

// Runs a public operation so that no exception (in practice an allocation failure) leaves the world.
template <class F>
void Guarded(const char* what, F&& f) {
  // Nothing is rolled back on failure: what f did before it threw stays done, and the caller goes
  // on after the log line.
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string("physics: ") + what + ": " + e.what());
  } catch (...) {
    Log::Error(std::string("physics: ") + what + ": unknown failure");
  }
}

// Same-key pairs never make contacts; stopping them in the broadphase saves their narrowphase too.
struct SensorPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    // The second user index is the owning key's serial, set in BuildShape; a 64-bit key would not
    // fit in Bullet's int.
    return oa->getUserIndex2() != ob->getUserIndex2();
  }
};

// Two colliders in contact, with a < b. Order and equality look at the ids alone; the keys are
// carried along so that an Exit can still name them after the collider's record is gone.
struct ContactPair {
  ColliderId a = 0;
  ColliderId b = 0;
  BodyKey keyA = 0;
  BodyKey keyB = 0;
  bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const ContactPair& o) const { return a == o.a && b == o.b; }
};

TriggerEvent MakeEvent(TriggerEvent::Kind kind, const ContactPair& p) {
  return TriggerEvent{kind, p.keyA, p.a, p.keyB, p.b};
}

}  // namespace

struct PhysicsWorld::Impl {
  struct KeyRec;

  // One collider. The sensor and the owner's compound both hold plain pointers to shape, so
  // replacing the shape means renewing both.
  struct ColliderRec {
    ColliderId id = 0;
    KeyRec* owner = nullptr;
    ColliderDesc desc;
    glm::vec3 offset{0.0f};  // centre, scaled
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> sensor;
    bool inSensorWorld = false;
  };

  // Everything known about one key. The colliders listed here are owned by Impl::colliders; rigid
  // points at compound, which is declared first so that it is destroyed after it.
  struct KeyRec {
    BodyKey key = 0;
    int serial = 0;
    // The pose last pushed by SetPose or, for a simulated key, read back after a step. The scale
    // comes from SetPose alone.
    PhysicsPose pose;
    std::vector<ColliderRec*> colliders;  // in the order they were added
    std::optional<BodyDesc> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    bool simulated = false;  // rigid is a dynamic body in the world
    // What the settings ask for; the simulated flag tells what RebuildBody has actually put in the
    // world.
    bool Simulates() const { return body && !body->kinematic; }
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Bullet's own tree broadphase, kept for the simulation: the order in which it finds pairs is the order in
  // which the solver meets contacts, and so part of what a simulated body does bit for bit.
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  // A separate dispatcher keeps the sensors' manifolds apart from the simulation's: DetectContacts
  // clears the former at every step, and doing that to the latter would throw away contacts the
  // solver reuses.
  btCollisionDispatcher sensorDispatcher{&config};
  TriggerBroadphase sensorBroadphase{kTriggerGroup};
  SensorPairFilter sensorFilter;
  btCollisionWorld sensors{&sensorDispatcher, &sensorBroadphase, &config};

  // Colliders before keys: a key's compound goes before the collider shapes it points at.
  std::unordered_map<ColliderId, std::unique_ptr<ColliderRec>> colliders;
  std::unordered_map<BodyKey, std::unique_ptr<KeyRec>> keys;
  ColliderId nextCollider = 1;
  int nextSerial = 1;
  int simulatedCount = 0;
  uint64_t simulationChanges = 0;

  std::vector<ContactPair> contacts;  // sorted
  std::vector<ContactPair> found;     // scratch of each step
  std::vector<TriggerEvent> pendingExits;
  // Backs the span that Step and Events return, so it is refilled only by the next DetectContacts.
  std::vector<TriggerEvent> events;

  Impl() {
    dynamics.setGravity(ToBt(kGravity));
    sensorBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&sensorFilter);
  }

  ~Impl() {
    // Bullet objects must leave their worlds before they are freed.
    for (auto& [id, c] : colliders)
      if (c->inSensorWorld) sensors.removeCollisionObject(c->sensor.get());
    for (auto& [key, k] : keys)
      if (k->rigid) dynamics.removeRigidBody(k->rigid.get());
  }

  // The physics service visits every key at every step and asks a few things of each in a row; the record
  // last found answers those without a hash lookup. Records never move; erasing one forgets it here.
  mutable KeyRec* lastKey = nullptr;
  // Records by the low bits of their key (an object's handle: its slot, dense and reused), so that a step's
  // visit of every key finds each without a walk of the hash table. A miss asks the table.
  static constexpr size_t kDirectSize = 1 << 14;
  mutable std::vector<KeyRec*> direct = std::vector<KeyRec*>(kDirectSize, nullptr);
  static size_t DirectSlot(BodyKey key) { return size_t(key) & (kDirectSize - 1); }

  KeyRec* FindKey(BodyKey key) const {
    if (lastKey && lastKey->key == key) return lastKey;
    KeyRec*& d = direct[DirectSlot(key)];
    if (d && d->key == key) return lastKey = d;
    auto it = keys.find(key);
    if (it == keys.end()) return nullptr;
    lastKey = d = it->second.get();
    return lastKey;
  }

  KeyRec& GetOrAddKey(BodyKey key) {
    if (KeyRec* found = FindKey(key)) return *found;
    auto& slot = keys[key];
    slot = std::make_unique<KeyRec>();
    slot->key = key;
    slot->serial = nextSerial++;
    lastKey = direct[DirectSlot(key)] = slot.get();
    return *slot;
  }

  void EraseKey(BodyKey key) {
    if (lastKey && lastKey->key == key) lastKey = nullptr;
    KeyRec*& d = direct[DirectSlot(key)];
    if (d && d->key == key) d = nullptr;
    keys.erase(key);
  }

  ColliderRec* FindCollider(ColliderId id) const {
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : it->second.get();
  }

  // Leaves the scale out: Bullet transforms here only rotate and move, and the scale is built into
  // shapes and offsets.
  btTransform KeyTransform(const KeyRec& k) const {
    return btTransform(ToBt(k.pose.rotation), ToBt(k.pose.position));
  }

  // The offset turns with the key: a key at (10, 0, 0) turned 90 degrees about y, with offset (1,
  // 0, 0), puts the sensor at (10, 0, -1).
  btTransform SensorTransform(const btTransform& keyTransform, const ColliderRec& c) const {
    return keyTransform * btTransform(btQuaternion::getIdentity(), ToBt(c.offset));
  }

  // Makes a new shape from the description and the owner's scale and frees the old one. The rigid
  // body's compound may still point at the old shape, so callers must go on to SyncSensor and
  // RebuildBody before the next step.
  void BuildShape(ColliderRec& c) {
    const glm::vec3 s = glm::abs(c.owner->pose.scale);
    const ColliderDesc& d = c.desc;
    // The signed scale mirrors the centre while sizes use its absolute value: at x scale -2, a
    // centre x of 1 becomes -2 and a width of 1 becomes 2. A centre that is not finite counts as
    // zero.
    c.offset = Finite(d.centre) ? d.centre * c.owner->pose.scale : glm::vec3(0.0f);
    switch (d.shape) {
      case ColliderShape::Box: {
        // Bullet's box takes half extents: size 3 at scale 2 gives 3 * 2 * 0.5 = 3.
        glm::vec3 half = d.size * s * 0.5f;
        c.shape = std::make_unique<btBoxShape>(btVector3(Extent(half.x), Extent(half.y), Extent(half.z)));
        break;
      }
      case ColliderShape::Sphere:
        c.shape = std::make_unique<btSphereShape>(Extent(d.radius * std::max({s.x, s.y, s.z})));
        break;
      case ColliderShape::Capsule: {
        float radius = Extent(d.radius * std::max(s.x, s.z));
        float length = Extent(d.height * s.y);
        // Bullet wants the length between the cap centres: height 2 with radius 0.5 leaves 1. With
        // height 1 and radius 0.8 the result would be -0.6, so it is held at 0 and the capsule
        // becomes a sphere.
        c.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, length - 2.0f * radius));
        break;
      }
    }
    // The sensor is made once and survives shape changes. DetectContacts finds the record again
    // through its user index, and since Bullet skips pairs in which both objects are inactive, it
    // is never allowed to deactivate.
    if (!c.sensor) {
      c.sensor = std::make_unique<btCollisionObject>();
      c.sensor->setUserIndex(int(c.id));
      c.sensor->setUserIndex2(c.owner->serial);
      c.sensor->setActivationState(DISABLE_DEACTIVATION);
    }
    c.sensor->setCollisionShape(c.shape.get());
    c.sensor->setWorldTransform(SensorTransform(KeyTransform(*c.owner), c));
  }

  // Puts the collider's sensor in the trigger world when it is enabled, with the groups of its trigger flag.
  // Re-adding drops its cached pairs, which a new shape or a new flag needs anyway.
  void SyncSensor(ColliderRec& c) {
    if (c.inSensorWorld) {
      sensors.removeCollisionObject(c.sensor.get());
      c.inSensorWorld = false;
    }
    // A disabled collider keeps its shape and sensor outside the world, ready to be enabled again.
    if (!c.desc.enabled) return;
    if (c.desc.trigger)
      sensors.addCollisionObject(c.sensor.get(), kTriggerGroup, kTriggerGroup | kSolidGroup);
    else
      sensors.addCollisionObject(c.sensor.get(), kSolidGroup, kTriggerGroup);
    c.inSensorWorld = true;
  }

  // A key being put together (a robot's collider, then its body, as its components are enabled one after
  // another) would otherwise have its rigid body built, put in the tree and taken out again at each call.
  // Its rebuild waits until anything else happens: a call about another key, a step, a question about
  // motion. Only one key waits at a time, so the world's calls on Bullet come in the same order as if every
  // rebuild had run at once, less the ones whose body nothing could see.
  KeyRec* pendingBuild = nullptr;

  void RebuildBody(KeyRec& k) {
    if (pendingBuild == &k) return;
    Settle();
    pendingBuild = &k;
  }

  // Builds the waiting key's body, unless it is `same`'s (whose call does not need it built).
  void Settle(const KeyRec* same = nullptr) {
    if (!pendingBuild || pendingBuild == same) return;
    KeyRec& k = *pendingBuild;
    pendingBuild = nullptr;
    BuildBody(k);
  }

  void BuildBody(KeyRec& k) {
    const bool wasSimulated = k.simulated;
    BuildRigid(k);
    if (k.simulated != wasSimulated) ++simulationChanges;
  }

  // Rebuilds the key's rigid body from its solid colliders and body settings. Simulated keys keep their
  // motion; a key that starts being simulated starts at rest from its pose.
  void BuildRigid(KeyRec& k) {
    btTransform transform = KeyTransform(k);
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool wasSimulated = k.simulated;
    if (k.rigid) {
      if (wasSimulated) {
        transform = k.rigid->getWorldTransform();
        linear = k.rigid->getLinearVelocity();
        angular = k.rigid->getAngularVelocity();
        --simulatedCount;
      }
      dynamics.removeRigidBody(k.rigid.get());
      k.rigid.reset();
      k.simulated = false;
    }
    k.compound.reset();

    auto compound = std::make_unique<btCompoundShape>(false);
    for (ColliderRec* c : k.colliders)
      if (c->desc.enabled && !c->desc.trigger)
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->offset)), c->shape.get());
    const bool simulate = k.Simulates();
    if (!simulate && (compound->getNumChildShapes() == 0 || (k.body && !k.body->meetsSimulated))) return;

    btScalar mass = simulate ? std::max(k.body->mass, kMinMass) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (simulate && compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = transform;
    auto rigid = std::make_unique<btRigidBody>(info);
    if (simulate) {
      if (!k.body->useGravity) rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      dynamics.addRigidBody(rigid.get());
      if (!k.body->useGravity) rigid->setGravity(btVector3(0, 0, 0));
      rigid->setLinearVelocity(linear);
      rigid->setAngularVelocity(angular);
      k.simulated = true;
      ++simulatedCount;
    } else {
      rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid->setActivationState(DISABLE_DEACTIVATION);
      dynamics.addRigidBody(rigid.get());
    }
    k.compound = std::move(compound);
    k.rigid = std::move(rigid);
  }

  // Ends every contact of the collider now; the Exits go out with the next step.
  void EndContacts(ColliderId id) {
    auto keep = contacts.begin();
    // Compacts the list in place, which keeps it sorted for DetectContacts: ending collider 2 in
    // (1,2), (1,3), (2,3) leaves (1,3) and queues two Exits.
    for (auto& p : contacts) {
      if (p.a == id || p.b == id)
        pendingExits.push_back(MakeEvent(TriggerEvent::Kind::Exit, p));
      else
        *keep++ = p;
    }
    contacts.erase(keep, contacts.end());
  }

  void ApplyDesc(ColliderRec& c, const ColliderDesc& desc) {
    Settle();
    const bool wasEnabled = c.desc.enabled;
    c.desc = desc;
    if (wasEnabled && !desc.enabled) EndContacts(c.id);
    BuildShape(c);
    SyncSensor(c);
    // At once: the old compound points at the shape just replaced.
    BuildBody(*c.owner);
  }

  void RemoveColliderRec(ColliderRec& c) {
    Settle();
    EndContacts(c.id);
    if (c.inSensorWorld) sensors.removeCollisionObject(c.sensor.get());
    KeyRec& k = *c.owner;
    std::erase(k.colliders, &c);
    ColliderId id = c.id;
    // The rigid body's compound points at the collider's shape: rebuild it before the shape goes.
    BuildBody(k);
    colliders.erase(id);
  }

  // Sensors are not attached to the rigid body, so each move of a key must be passed on to them
  // here. The transform is a parameter so that a simulated key hands over exactly what Bullet
  // computed.
  void MoveSensors(KeyRec& k, const btTransform& t) {
    for (ColliderRec* c : k.colliders) c->sensor->setWorldTransform(SensorTransform(t, *c));
  }

  void SetPose(KeyRec& k, const PhysicsPose& pose) {
    // The waiting key pushed again where it stands (its body's OnEnable after its collider's): its body,
    // when built, starts there, and its sensors are there already.
    if (pendingBuild == &k && SameBits(pose, k.pose)) return;
    Settle();
    const bool rescaled = pose.scale != k.pose.scale;
    k.pose = pose;
    btTransform t = KeyTransform(k);
    if (rescaled) {
      for (ColliderRec* c : k.colliders) {
        BuildShape(*c);
        SyncSensor(*c);
      }
      BuildBody(k);
      if (k.rigid && k.simulated) k.rigid->setWorldTransform(t);
    } else if (k.rigid) {
      k.rigid->setWorldTransform(t);
      // While nothing is simulated no step runs, so a kinematic body would otherwise carry its old pose into
      // the velocity Bullet derives for it at the first real step.
      if (!k.simulated && simulatedCount == 0) k.rigid->setInterpolationWorldTransform(t);
    }
    if (k.rigid && k.simulated) {
      k.rigid->setInterpolationWorldTransform(t);
      k.rigid->activate(true);
    }
    MoveSensors(k, t);
  }

  void Simulate(float dt) {
    Settle();
    if (dt <= 0.0f || simulatedCount == 0) return;
    dynamics.stepSimulation(dt, 0);
    for (auto& [key, k] : keys) {
      if (!k->simulated) continue;
      const btTransform& t = k->rigid->getWorldTransform();
      k->pose.position = ToGlm(t.getOrigin());
      k->pose.rotation = ToGlm(t.getRotation());
      MoveSensors(*k, t);
    }
  }

  // Finds the pairs that overlap now and turns the difference from the last contacts into events.
  // With contacts (1,2), (1,3) and found (1,3), (2,4), it reports Exit (1,2), then Enter (2,4).
  void DetectContacts() {
    // Contact points are cached between steps; only points found at this step tell an overlap now.
    for (int i = 0; i < sensorDispatcher.getNumManifolds(); ++i)
      sensorDispatcher.getManifoldByIndexInternal(i)->clearManifold();
    sensors.performDiscreteCollisionDetection();

    found.clear();
    for (int i = 0; i < sensorDispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = sensorDispatcher.getManifoldByIndexInternal(i);
      bool touching = false;
      // Bullet also keeps points of shapes that are near but still apart: a distance of 0.01 is no
      // overlap, 0 or -0.02 is.
      for (int j = 0; j < m->getNumContacts() && !touching; ++j)
        touching = m->getContactPoint(j).getDistance() <= 0.0f;
      if (!touching) continue;
      ColliderRec* a = FindCollider(ColliderId(m->getBody0()->getUserIndex()));
      ColliderRec* b = FindCollider(ColliderId(m->getBody1()->getUserIndex()));
      if (!a || !b) continue;
      // Smaller id first, so that a pair compares equal whichever way round Bullet reports it.
      if (a->id > b->id) std::swap(a, b);
      found.push_back(ContactPair{a->id, b->id, a->owner->key, b->owner->key});
    }
    // Both unique and the binary searches below rely on this order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());

    events.clear();
    events.insert(events.end(), pendingExits.begin(), pendingExits.end());
    pendingExits.clear();
    for (const ContactPair& p : contacts)
      if (!std::binary_search(found.begin(), found.end(), p)) events.push_back(MakeEvent(TriggerEvent::Kind::Exit, p));
    // Sorts queued and new Exits together. It must run before the Enters are appended; those
    // follow in order because found is sorted.
    std::sort(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
      return x.colliderA != y.colliderA ? x.colliderA < y.colliderA : x.colliderB < y.colliderB;
    });
    for (const ContactPair& p : found)
      if (!std::binary_search(contacts.begin(), contacts.end(), p))
        events.push_back(MakeEvent(TriggerEvent::Kind::Enter, p));
    // The new pairs become the contacts, and the old list becomes scratch space that keeps its
    // memory.
    std::swap(contacts, found);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::AddCollider(BodyKey key, const ColliderDesc& desc) {
  ColliderId result = 0;
  Guarded("AddCollider", [&] {
    Impl::KeyRec& k = impl_->GetOrAddKey(key);
    impl_->Settle(&k);
    auto rec = std::make_unique<Impl::ColliderRec>();
    rec->id = impl_->nextCollider++;
    rec->owner = &k;
    rec->desc = desc;
    Impl::ColliderRec& c = *rec;
    impl_->colliders.emplace(c.id, std::move(rec));
    k.colliders.push_back(&c);
    impl_->BuildShape(c);
    impl_->SyncSensor(c);
    impl_->RebuildBody(k);
    result = c.id;
  });
  return result;
}

void PhysicsWorld::SetCollider(ColliderId id, const ColliderDesc& desc) {
  Guarded("SetCollider", [&] {
    if (auto* c = impl_->FindCollider(id)) impl_->ApplyDesc(*c, desc);
  });
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  Guarded("SetColliderEnabled", [&] {
    auto* c = impl_->FindCollider(id);
    if (!c || c->desc.enabled == enabled) return;
    // Works on a copy because ApplyDesc compares the stored description with the new one; changing
    // it in place would hide the switch to disabled and leave the contacts open.
    ColliderDesc d = c->desc;
    d.enabled = enabled;
    impl_->ApplyDesc(*c, d);
  });
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool trigger) {
  Guarded("SetColliderTrigger", [&] {
    auto* c = impl_->FindCollider(id);
    if (!c || c->desc.trigger == trigger) return;
    ColliderDesc d = c->desc;
    d.trigger = trigger;
    // The full rebuild is needed because a trigger has no part in the rigid body's compound, while
    // a solid collider does.
    impl_->ApplyDesc(*c, d);
  });
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  Guarded("RemoveCollider", [&] {
    if (auto* c = impl_->FindCollider(id)) impl_->RemoveColliderRec(*c);
  });
}

std::optional<ColliderDesc> PhysicsWorld::Collider(ColliderId id) const {
  auto* c = impl_->FindCollider(id);
  return c ? std::optional<ColliderDesc>(c->desc) : std::nullopt;
}

void PhysicsWorld::SetBody(BodyKey key, const BodyDesc& desc) {
  Guarded("SetBody", [&] {
    Impl::KeyRec& k = impl_->GetOrAddKey(key);
    impl_->Settle(&k);
    BodyDesc d = desc;
    if (!std::isfinite(d.mass)) d.mass = 1.0f;
    if (k.body && k.body->kinematic == d.kinematic && k.body->mass == d.mass && k.body->useGravity == d.useGravity &&
        k.body->meetsSimulated == d.meetsSimulated)
      return;
    k.body = d;
    impl_->RebuildBody(k);
  });
}

void PhysicsWorld::RemoveBody(BodyKey key) {
  Guarded("RemoveBody", [&] {
    impl_->Settle();
    auto* k = impl_->FindKey(key);
    if (!k || !k->body) return;
    k->body.reset();
    impl_->RebuildBody(*k);
  });
}

std::optional<BodyDesc> PhysicsWorld::Body(BodyKey key) const {
  auto* k = impl_->FindKey(key);
  return k ? k->body : std::nullopt;
}

void PhysicsWorld::SetKinematic(BodyKey key, bool kinematic) {
  BodyDesc d = Body(key).value_or(BodyDesc{});
  d.kinematic = kinematic;
  SetBody(key, d);
}

void PhysicsWorld::SetMass(BodyKey key, float mass) {
  // A key without a body gets one with default settings, and as those are not kinematic, setting
  // the mass alone makes the key simulated. SetUseGravity does the same.
  BodyDesc d = Body(key).value_or(BodyDesc{});
  d.mass = mass;
  SetBody(key, d);
}

void PhysicsWorld::SetLinearVelocity(BodyKey key, const glm::vec3& velocity) {
  impl_->Settle();
  auto* k = impl_->FindKey(key);
  if (!k || !k->simulated || !Finite(velocity)) return;
  k->rigid->setLinearVelocity(ToBt(velocity));
  k->rigid->activate(true);
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyKey key) const {
  impl_->Settle();
  auto* k = impl_->FindKey(key);
  return k && k->simulated ? ToGlm(k->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyKey key, const glm::vec3& radiansPerSecond) {
  impl_->Settle();
  auto* k = impl_->FindKey(key);
  if (!k || !k->simulated || !Finite(radiansPerSecond)) return;
  k->rigid->setAngularVelocity(ToBt(radiansPerSecond));
  k->rigid->activate(true);
}

void PhysicsWorld::AddForce(BodyKey key, const glm::vec3& force) {
  impl_->Settle();
  auto* k = impl_->FindKey(key);
  if (!k || !k->simulated || !Finite(force)) return;
  k->rigid->applyCentralForce(ToBt(force));
  k->rigid->activate(true);
}

void PhysicsWorld::AddImpulse(BodyKey key, const glm::vec3& impulse) {
  impl_->Settle();
  auto* k = impl_->FindKey(key);
  if (!k || !k->simulated || !Finite(impulse)) return;
  k->rigid->applyCentralImpulse(ToBt(impulse));
  k->rigid->activate(true);
}

uint64_t PhysicsWorld::SimulationChanges() const {
  impl_->Settle();
  return impl_->simulationChanges;
}

bool PhysicsWorld::IsSimulated(BodyKey key) const {
  impl_->Settle();
  auto* k = impl_->FindKey(key);
  return k && k->simulated;
}

void PhysicsWorld::SetPose(BodyKey key, const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& scale) {
  Guarded("SetPose", [&] {
    // Checked before GetOrAddKey, so a refused pose neither creates a key nor changes the one
    // stored.
    if (!Finite(position) || !Finite(rotation) || !Finite(scale)) {
      Log::Error("physics: a pose that is not finite was ignored for key " + std::to_string(key));
      return;
    }
    // A zero quaternion has no direction and becomes the identity; others are scaled to unit
    // length, so GetPose may return a rotation slightly different from the one passed in.
    glm::quat r = glm::length(rotation) > 0.0f ? glm::normalize(rotation) : glm::quat(1, 0, 0, 0);
    impl_->SetPose(impl_->GetOrAddKey(key), PhysicsPose{position, r, scale});
  });
}

std::optional<PhysicsPose> PhysicsWorld::GetPose(BodyKey key) const {
  auto* k = impl_->FindKey(key);
  return k ? std::optional<PhysicsPose>(k->pose) : std::nullopt;
}

void PhysicsWorld::RemoveKey(BodyKey key) {
  Guarded("RemoveKey", [&] {
    impl_->Settle();
    auto* k = impl_->FindKey(key);
    if (!k) return;
    while (!k->colliders.empty()) impl_->RemoveColliderRec(*k->colliders.front());
    if (k->rigid) {
      if (k->simulated) --impl_->simulatedCount;
      impl_->dynamics.removeRigidBody(k->rigid.get());
    }
    ++impl_->simulationChanges;
    impl_->EraseKey(key);
  });
}

bool PhysicsWorld::HasKey(BodyKey key) const { return impl_->FindKey(key) != nullptr; }

std::span<const TriggerEvent> PhysicsWorld::Step(float dt) {
  Guarded("Step", [&] {
    // A dt that is not finite counts as 0: nothing is simulated, but contacts are still detected
    // at the current poses.
    impl_->Simulate(std::isfinite(dt) ? dt : 0.0f);
    impl_->DetectContacts();
  });
  return impl_->events;
}

std::span<const TriggerEvent> PhysicsWorld::Events() const { return impl_->events; }

size_t PhysicsWorld::ContactCount() const { return impl_->contacts.size(); }

}  // namespace botyard
