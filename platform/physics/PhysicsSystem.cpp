#include "platform/physics/PhysicsSystem.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace botyard {

BodyKey PhysicsSystem::KeyOf(const SceneObject* object) { return Ref<SceneObject>(object).Key(); }

void PhysicsSystem::Track(SceneObject* object) {
  BodyKey key = KeyOf(object);
  if (keys_.count(key)) return;
  KeyState state;
  state.object = object;
  keys_[key] = state;
  walkStale_ = true;
}

void PhysicsSystem::RefreshWalk() {
  if (!walkStale_) return;
  walkStale_ = false;
  walk_.clear();
  walk_.reserve(keys_.size());
  for (auto& [key, k] : keys_) walk_.emplace_back(key, &k);
  simulationSeen_ = 0;
}

void PhysicsSystem::AddCollider(Collider* collider, ColliderId id) { colliders_[id] = Ref<Collider>(collider); }

void PhysicsSystem::ForgetCollider(ColliderId id) { colliders_.erase(id); }

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool SamePose(const PhysicsPose& a, const PhysicsPose& b) {
  return SameBits(a.position, b.position) && SameBits(a.rotation, b.rotation) && SameBits(a.scale, b.scale);
}
}  // namespace

void PhysicsSystem::PushPose(SceneObject* object) {
  BodyKey key = KeyOf(object);
  Track(object);
  KeyState& k = keys_[key];
  // Outside a step: the next step pushes again, so that what a step leaves behind stays the same.
  k.settled = false;
  k.position = object->transform.Position();
  k.rotation = object->transform.Rotation();
  world_.SetPose(key, k.position, k.rotation, object->transform.LossyScale());
}

void PhysicsSystem::FixedStep(float dt) {
  // Kinematic and static keys follow their transforms; a simulated key is only pushed when game code moved
  // its transform since the last write-back (a teleport).
  RefreshWalk();
  // Which keys are simulated is asked again only when it may have changed (a body dropped or held again).
  const uint64_t changes = world_.SimulationChanges();
  const bool askSimulated = changes != simulationSeen_;
  simulationSeen_ = changes;
  bool gone = false;
  for (auto& [key, state] : walk_) {
    KeyState& k = *state;
    SceneObject* o = k.object.Get();
    if (!o) {
      world_.RemoveKey(key);
      keys_.erase(key);
      state = nullptr;
      gone = true;
      continue;
    }
    glm::vec3 p = o->transform.Position();
    glm::quat r = o->transform.Rotation();
    if (askSimulated) k.simulated = world_.IsSimulated(key);
    if (k.simulated) {
      k.settled = false;
      if (p != k.position || r != k.rotation) world_.SetPose(key, p, r, o->transform.LossyScale());
    } else {
      glm::vec3 s = o->transform.LossyScale();
      // Skipped only while the world still holds exactly what this would push; a kinematic body then keeps
      // its pose, and its speed (derived by the step from the last two poses) stays zero as before.
      bool same = k.settled && SameBits(p, k.pushedPosition) && SameBits(r, k.pushedRotation) &&
                  SameBits(s, k.pushedScale);
      if (same) {
        auto held = world_.GetPose(key);
        same = held && SamePose(*held, k.held);
      }
      if (!same) {
        world_.SetPose(key, p, r, s);
        auto held = world_.GetPose(key);
        // A pose the world refused (not finite) is offered again at every step, as it always was.
        k.settled = held && Finite(p) && Finite(s) && Finite(glm::vec3(r.x, r.y, r.z)) && std::isfinite(r.w);
        if (k.settled) {
          k.pushedPosition = p;
          k.pushedRotation = r;
          k.pushedScale = s;
          k.held = *held;
        }
      }
    }
  }
  if (gone) {
    std::erase_if(walk_, [](const auto& entry) { return entry.second == nullptr; });
    // A removed key took its body with it: the others' answers are unchanged.
    simulationSeen_ = world_.SimulationChanges();
  }

  std::vector<TriggerEvent> events;
  {
    auto span = world_.Step(dt);
    events.assign(span.begin(), span.end());
  }

  // Nothing in a step changes which keys are simulated.
  for (auto& [key, state] : walk_) {
    KeyState& k = *state;
    if (!k.simulated) continue;
    SceneObject* o = k.object.Get();
    auto pose = world_.GetPose(key);
    if (!o || !pose) continue;
    o->transform.SetPosition(pose->position);
    o->transform.SetRotation(pose->rotation);
    k.position = o->transform.Position();
    k.rotation = o->transform.Rotation();
  }

  for (const TriggerEvent& e : events) {
    bool enter = e.kind == TriggerEvent::Kind::Enter;
    Deliver(e.colliderA, e.colliderB, enter);
    Deliver(e.colliderB, e.colliderA, enter);
  }
}

void PhysicsSystem::Deliver(ColliderId self, ColliderId other, bool enter) {
  // Both colliders are looked up again for every delivery: an earlier handler may have destroyed or
  // deactivated either object.
  auto mine = colliders_.find(self);
  auto theirs = colliders_.find(other);
  if (mine == colliders_.end() || theirs == colliders_.end()) return;
  Collider* c = mine->second.Get();
  Collider* otherCollider = theirs->second.Get();
  if (!c || !otherCollider) return;
  SceneObject* o = c->gameObject();
  if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return;
  // Snapshot: a handler may add components. Disabled components hear of contacts too, so that they can
  // enable themselves in response.
  std::vector<Ref<Component>> targets;
  for (auto& comp : o->Components())
    if (comp->Type() && (comp->Type()->flags & kHasTrigger)) targets.emplace_back(comp.get());
  for (auto& t : targets) {
    Component* comp = t.Get();
    Collider* oc = theirs->second.Get();
    if (!comp || !oc || !o->activeInHierarchy()) return;
    if (enter) comp->OnTriggerEnter(oc);
    else comp->OnTriggerExit(oc);
    theirs = colliders_.find(other);
    if (theirs == colliders_.end()) return;
  }
}

void PhysicsSystem::ObjectDestroyed(SceneObject* object) {
  BodyKey key = KeyOf(object);
  auto it = keys_.find(key);
  if (it == keys_.end()) return;
  world_.RemoveKey(key);
  keys_.erase(it);
  walkStale_ = true;
  for (auto& comp : object->Components())
    if (auto* c = dynamic_cast<Collider*>(comp.get())) ForgetCollider(c->PhysicsId());
}

}  // namespace botyard
