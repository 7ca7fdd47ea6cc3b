/*
 * Keeps the scene tree consistent as objects are switched, moved and given components. A node is
 * owned by its parent's child list or by the engine's roots, so moving one means moving its
 * unique_ptr. activeSelf_ is the object's own switch, while activeInHierarchy_ also depends on the
 * ancestors; SetActive and SetParent hand changes of the latter to the engine. For an object
 * outside a scene or waiting for destruction they stop before that step.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Check.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"

namespace botyard {

SceneObject::SceneObject(std::string n) : name(std::move(n)) {}
SceneObject::~SceneObject() {
  // Children first, then components: refs to any of them read null from here on.
  children_.clear();
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!inScene_ || destroyPending_) return;
  Engine& e = Engine::Get();
  // Switching on below an inactive parent only stores the flag, because the object remains
  // inactive in the hierarchy.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (active && parentActive) e.ActivateTree(this);
  else if (!active && activeInHierarchy_) e.DeactivateTree(this);
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // An object cannot hang below itself: the hierarchy would become a loop that no walk up or down ends.
  if (!BOTYARD_CHECK(newParent != this && !(newParent && newParent->IsDescendantOf(this)),
                     "SetParent: \"" + Path() + "\" cannot become a child of \"" + newParent->Path() + "\", which " +
                         (newParent == this ? "is itself" : "lies below it") + "; the hierarchy is unchanged"))
    return;
  Engine& e = Engine::Get();
  // The world pose is read while the old parent still applies; once parent_ changes, the same
  // local values would describe another place.
  glm::vec3 pos = transform.Position();
  glm::quat rot = transform.Rotation();
  glm::vec3 scale = transform.LossyScale();
  std::unique_ptr<SceneObject> self;
  auto& from = parent_ ? parent_->children_ : e.roots_;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      // Ownership is taken out before the erase, which would otherwise destroy this object in the
      // middle of its own call.
      self = std::move(*it);
      from.erase(it);
      break;
    }
  if (!self) return;
  e.SceneChanged();
  parent_ = newParent;
  auto& to = newParent ? newParent->children_ : e.roots_;
  to.push_back(std::move(self));
  if (keepWorldPose) {
    transform.SetPosition(pos);
    transform.SetRotation(rot);
    glm::vec3 ps = newParent ? newParent->transform.LossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scaled by 2 gives a local 3. A zero parent axis keeps the
    // world value, which avoids dividing by zero.
    transform.localScale = glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                     ps.z != 0 ? scale.z / ps.z : scale.z);
  }
  if (!inScene_ || destroyPending_) return;
  // A move can change the active state without touching activeSelf_, for example from an active
  // parent to an inactive one.
  bool shouldBeActive = activeSelf_ && (newParent ? newParent->activeInHierarchy_ : true);
  if (shouldBeActive && !activeInHierarchy_) e.ActivateTree(this);
  else if (!shouldBeActive && activeInHierarchy_) e.DeactivateTree(this);
}

SceneObject* SceneObject::FindChild(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto& c : children_) {
    if (c->name != first || c->destroyPending_) continue;
    if (slash == std::string::npos) return c.get();
    // Siblings may share a name: for "a/b", if the first "a" has no "b", the loop goes on to the
    // next "a".
    if (SceneObject* deeper = c->FindChild(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

bool SceneObject::IsDescendantOf(const SceneObject* a) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == a) return true;
  return false;
}

Component* SceneObject::AddComponent(const ComponentType& type) {
  if (!type.make) return nullptr;
  auto c = type.make();
  // Owner and type are filled in before the engine is told of the component, so it never receives
  // a half-made one.
  c->object_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (Engine* e = Engine::Current()) {
    raw->sequence_ = ++e->sequence_;
    if (inScene_) {
      e->SceneChanged();
      e->ComponentAdded(raw);
      // Added at run time to a live object: created and enabled at once.
      if (activeInHierarchy_ && !destroyPending_) e->ComponentLiveChanged(raw);
    }
  }
  return raw;
}

// Only updates flags and collects components, parents before their children; it runs no callbacks
// itself. A child whose own switch is off keeps its state and adds nothing.
void SceneObject::UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& on, std::vector<Component*>& off) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    if (Engine* e = Engine::Current()) e->SceneChanged();
    activeInHierarchy_ = now;
    for (auto& c : components_) (now ? on : off).push_back(c.get());
  }
  for (auto& ch : children_) ch->UpdateActiveInHierarchy(now, on, off);
}

}  // namespace botyard
