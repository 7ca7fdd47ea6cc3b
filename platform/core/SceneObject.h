#pragma once
// A node of the scene: name, tag, active flag, transform, components and children. The scene owns its root
// objects, each object its components and children.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace botyard {

class Engine;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";
  Transform transform{this};

  bool CompareTag(const std::string& t) const { return tag == t; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating runs OnDisable through the subtree at once and ends the routines of its components;
  // activating runs OnCreate (the first time) and OnEnable.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyPending_; }

  SceneObject* Parent() const { return parent_; }
  // Keeps the world pose by default. A null parent makes it a root of the active scene. A parent that is
  // this object or lies below it is refused with an error naming both, and nothing changes.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  SceneObject* Child(size_t i) const { return children_[i].get(); }
  // Child by name, or a "/"-separated path of names below this object.
  SceneObject* FindChild(const std::string& path) const;
  // Names from the root down, "/"-separated.
  std::string Path() const;
  bool IsDescendantOf(const SceneObject* ancestor) const;

  template <class T>
  T* AddComponent();
  Component* AddComponent(const ComponentType& type);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Nearest on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // First on this object or a descendant, depth first; only active objects and enabled components unless
  // includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyed_ && (includeInactive || c->enabled_)) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }

 private:
  friend class Engine;
  friend class Content;

  // The component as a T, or null: what dynamic_cast says, without asking it every time. A component's type
  // entry is that of its exact class (only the entry's own factory makes components), so the answer for
  // one entry holds for every component that has it.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
      return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
      const ComponentType* type = c->Type();
      if (type == &ComponentType::Of<T>()) return static_cast<T*>(c);
      if (!type) return dynamic_cast<T*>(c);
      static std::vector<std::pair<const ComponentType*, bool>> answers;
      for (const auto& [known, isT] : answers)
        if (known == type) return isT ? static_cast<T*>(c) : nullptr;
      T* t = dynamic_cast<T*>(c);
      answers.emplace_back(type, t != nullptr);
      return t;
    } else {
      return dynamic_cast<T*>(c);
    }
  }

  void UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& turnedOn,
                               std::vector<Component*>& turnedOff);

  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set when it joins a live scene
  bool destroyPending_ = false;
  bool inScene_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace botyard
