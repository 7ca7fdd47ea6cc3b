#pragma once
// What the engine knows of a component class: its name in content, how to make one, which lifecycle calls it
// implements (only those are scheduled), its authored fields and the actions a UI control may be bound to.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace botyard {

class Component;
class LoadContext;
class Collider;

enum LifecycleFlags : uint32_t {
  kHasOnCreate = 1 << 0,
  kHasOnEnable = 1 << 1,
  kHasOnDisable = 1 << 2,
  kHasStart = 1 << 3,
  kHasUpdate = 1 << 4,
  kHasLateUpdate = 1 << 5,
  kHasFixedUpdate = 1 << 6,
  kHasTrigger = 1 << 7,
  kHasOnDestroy = 1 << 8,
};

// Authored fields are set by content; state is kept by the code, and content that sets it is an error.
enum class FieldKind { Authored, State };

struct FieldInfo {
  std::string name;
  // Reads the authored JSON value into the component. Errors go through the context.
  std::function<void(Component*, const nlohmann::json&, LoadContext&)> read;
  // The present value as JSON (for traces and watches).
  std::function<nlohmann::json(const Component*)> write;
  FieldKind kind = FieldKind::Authored;
  // The content notation of the value ("float", "[object path]", "colour [r, g, b, a]"...).
  std::string (*typeName)() = nullptr;
};

// A check of a component's authored values, run once its load has resolved every reference. A non-empty
// text is reported as a content error; the component stays, and must still behave safely with such values.
using CheckInfo = std::function<std::string(const Component*)>;

struct ActionInfo {
  std::string name;
  // The argument is null for actions without one.
  std::function<void(Component*, const nlohmann::json& argument)> run;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  uint32_t flags = 0;
  std::function<std::unique_ptr<Component>()> make;  // null for abstract or code-only types
  std::vector<FieldInfo> fields;
  std::vector<ActionInfo> actions;
  std::vector<CheckInfo> checks;
  const ComponentType* base = nullptr;  // fields and actions are inherited

  const FieldInfo* FindField(const std::string& n) const;
  // Every field, the bases' first, in declaration order.
  std::vector<const FieldInfo*> AllFields() const;
  const ActionInfo* FindAction(const std::string& n) const;
  // Whether this type or a base declares checks.
  bool HasChecks() const;

  template <class T>
  static ComponentType& Of();
};

// The table of component types by content name.
class TypeTable {
 public:
  static TypeTable& Get();
  void Add(ComponentType& type);
  const ComponentType* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ComponentType*> byName_;
};

template <class T>
ComponentType& ComponentType::Of() {
  static ComponentType* type = [] {
    auto* t = new ComponentType();
    t->type = typeid(T);
    using Base = Component;
    uint32_t f = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnCreate), void (Base::*)()>) f |= kHasOnCreate;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Base::*)()>) f |= kHasOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Base::*)()>) f |= kHasOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Base::*)()>) f |= kHasStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Base::*)()>) f |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>) f |= kHasLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>) f |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Base::*)(Collider*)> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), void (Base::*)(Collider*)>)
      f |= kHasTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Base::*)()>) f |= kHasOnDestroy;
    t->flags = f;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      t->make = [] { return std::unique_ptr<Component>(new T()); };
    return t;
  }();
  return *type;
}

}  // namespace botyard
