#pragma once
// The type table's builder: component types declare their fields and actions with it.
//
//   BOTYARD_COMPONENT(TowerController) {
//     t.Field("totalhealth", &TowerController::totalhealth);  // authored: content sets it
//     t.State("health", &TowerController::health);            // kept by the code: watched, never authored
//     t.Action("Replay", &TowerController::Replay);
//   }
//
// How each field type is read and written: FieldCodec.h; records, lists and data assets: Record.h.
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/ComponentType.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Record.h"

namespace botyard {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // An authored field: content sets it (the constructor gives its default); the code may change it later.
  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member) {
    return Add(name, member, FieldKind::Authored);
  }
  // Runtime state kept by the code: `--watch` reads it, content may not set it.
  template <class M, class C>
  TypeBuilder& State(const char* name, M C::*member) {
    return Add(name, member, FieldKind::State);
  }

  // A field whose reading needs the component itself (the animation controller parses its states as they
  // are read, so that problems are reported with the file).
  TypeBuilder& Field(const char* name, std::function<void(T&, const json&, LoadContext&)> read,
                     std::function<json(const T&)> write, std::string (*typeName)()) {
    type_.fields.push_back(FieldInfo{
        name, [read](Component* c, const json& j, LoadContext& ctx) { read(*static_cast<T*>(c), j, ctx); },
        [write](const Component* c) { return write(*static_cast<const T*>(c)); }, FieldKind::Authored, typeName});
    return *this;
  }

  template <class C>
  TypeBuilder& Action(const char* name, void (C::*method)()) {
    type_.actions.push_back(ActionInfo{name, [method](Component* c, const json&) { (static_cast<T*>(c)->*method)(); }});
    return *this;
  }

  template <class C, class A>
  TypeBuilder& Action(const char* name, void (C::*method)(A)) {
    using Arg = std::decay_t<A>;
    type_.actions.push_back(ActionInfo{name, [method](Component* c, const json& j) {
                                         Arg a{};
                                         LoadContext quiet;
                                         if (!j.is_null()) FieldCodec<Arg>::Read(a, j, quiet);
                                         (static_cast<T*>(c)->*method)(a);
                                       }});
    return *this;
  }

  // A check of the authored values, run once the load has resolved its references: a non-empty text is
  // reported as a content error of this component. The component still has to behave safely with them.
  TypeBuilder& Check(std::function<std::string(const T&)> check) {
    type_.checks.push_back([check](const Component* c) { return check(*static_cast<const T*>(c)); });
    return *this;
  }

  // Inherit the fields and actions declared for a base component class.
  template <class B>
  TypeBuilder& Base() {
    type_.base = &ComponentType::Of<B>();
    return *this;
  }

 private:
  template <class M, class C>
  TypeBuilder& Add(const char* name, M C::*member, FieldKind kind) {
    static_assert(std::is_base_of_v<C, T>);
    type_.fields.push_back(FieldInfo{
        name,
        [member](Component* c, const json& j, LoadContext& ctx) {
          FieldCodec<M>::Read(static_cast<T*>(c)->*member, j, ctx);
        },
        [member](const Component* c) { return FieldCodec<M>::Write(static_cast<const T*>(c)->*member); },
        kind, &FieldCodec<M>::Name});
    return *this;
  }

  ComponentType& type_;
};

template <class T>
bool RegisterComponent(const char* name, void (*describe)(TypeBuilder<T>&)) {
  ComponentType& type = ComponentType::Of<T>();
  type.name = name;
  TypeBuilder<T> builder(type);
  describe(builder);
  TypeTable::Get().Add(type);
  return true;
}

#define BOTYARD_COMPONENT_NAMED(T, NAME)                                                         \
  static void BotyardDescribe_##T(::botyard::TypeBuilder<T>& t);                                \
  [[maybe_unused]] static const bool kBotyardRegistered_##T =                                   \
      ::botyard::RegisterComponent<T>(NAME, &BotyardDescribe_##T);                              \
  static void BotyardDescribe_##T([[maybe_unused]] ::botyard::TypeBuilder<T>& t)

#define BOTYARD_COMPONENT(T) BOTYARD_COMPONENT_NAMED(T, #T)

}  // namespace botyard
