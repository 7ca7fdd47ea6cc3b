#pragma once
// Authored fields: how each field type is read from content JSON and written to traces, and the builder that
// component types use to declare their fields and actions.
//
//   BOTYARD_COMPONENT(TowerController) {
//     t.Field("totalhealth", &TowerController::totalhealth);
//     t.Action("Replay", &TowerController::Replay);
//   }
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/ComponentType.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace botyard {

using json = nlohmann::json;

// Names of an enumeration's values, in value order from 0. Specialise with BOTYARD_ENUM_NAMES.
template <class E>
struct EnumNames {
  static constexpr bool kDefined = false;
};

#define BOTYARD_ENUM_NAMES(E, ...)                                       \
  template <>                                                            \
  struct EnumNames<E> {                                                  \
    static constexpr bool kDefined = true;                               \
    static constexpr const char* kNames[] = {__VA_ARGS__};               \
    static constexpr int kCount = int(sizeof(kNames) / sizeof(kNames[0])); \
  }

template <class E>
std::string EnumName(E value) {
  if constexpr (EnumNames<E>::kDefined) {
    int i = int(value);
    if (i >= 0 && i < EnumNames<E>::kCount) return EnumNames<E>::kNames[i];
  }
  return std::to_string(int(value));
}

template <class E>
constexpr int EnumCount() {
  if constexpr (EnumNames<E>::kDefined) return EnumNames<E>::kCount;
  else return 0;
}

template <class T, class Enable = void>
struct FieldCodec;

// A JSON number as a T, or nothing when the value does not fit: a number far out of a field's range is a
// content mistake to report, and converting it anyway would be undefined.
template <class T>
std::optional<T> NumberAs(const json& j) {
  if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if (u > uint64_t(Limits::max())) return std::nullopt;
      return T(u);
    }
    if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (i < 0 || uint64_t(i) > uint64_t(Limits::max())) return std::nullopt;
      } else {
        if (i < int64_t(Limits::min()) || i > int64_t(Limits::max())) return std::nullopt;
      }
      return T(i);
    }
    if (j.is_number_float()) {
      // Whole numbers written as 2.0; the bounds are compared in double before any conversion.
      const double d = j.get<double>();
      const double hi = std::ldexp(1.0, Limits::digits);  // exact: one past the largest value
      const double lo = Limits::is_signed ? -hi : 0.0;
      if (!(d >= lo && d < hi) || d != std::trunc(d)) return std::nullopt;
      return T(d);
    }
    return std::nullopt;
  } else {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!(std::abs(d) <= double(std::numeric_limits<T>::max()))) return std::nullopt;
    return T(d);
  }
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Read(T& out, const json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) out = j.get<bool>();
      else if (j.is_number_integer()) out = j.get<int64_t>() != 0;
      else ctx.Error("expected true or false");
    } else if constexpr (std::is_integral_v<T>) {
      if (auto v = NumberAs<T>(j)) out = *v;
      else if (j.is_number() && (!j.is_number_float() || j.get<double>() == std::trunc(j.get<double>())))
        ctx.Error("integer out of range (" + std::to_string(std::numeric_limits<T>::min()) + " to " +
                  std::to_string(std::numeric_limits<T>::max()) + ")");
      else ctx.Error("expected an integer");
    } else {
      if (auto v = NumberAs<T>(j)) out = *v;
      else if (j.is_number()) ctx.Error("number out of range");
      else ctx.Error("expected a number");
    }
  }
  static json Write(const T& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      // Only the values the enumeration has: anything else would be a value no switch expects.
      int count = EnumNames<E>::kDefined ? EnumCount<E>() : std::numeric_limits<int>::max();
      auto v = NumberAs<int>(j);
      if (v && *v >= 0 && *v < count) out = E(*v);
      else ctx.Error("enumeration value " + j.dump() + " out of range");
      return;
    }
    if constexpr (EnumNames<E>::kDefined) {
      if (j.is_string()) {
        for (int i = 0; i < EnumNames<E>::kCount; ++i)
          if (j.get<std::string>() == EnumNames<E>::kNames[i]) {
            out = E(i);
            return;
          }
        ctx.Error("unknown value \"" + j.get<std::string>() + "\"");
        return;
      }
    }
    ctx.Error("expected an enumeration value");
  }
  static json Write(const E& v) {
    if constexpr (EnumNames<E>::kDefined) return EnumName(v);
    else return int(v);
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Error("expected a string");
  }
  static json Write(const std::string& v) { return v; }
};

// Free-form content (animation states, parameters), kept as written.
template <>
struct FieldCodec<json> {
  static void Read(json& out, const json& j, LoadContext&) { out = j; }
  static json Write(const json& v) { return v; }
};

template <int N>
bool ReadFloats(float* out, const json& j, LoadContext& ctx) {
  if (!j.is_array() || j.size() != size_t(N)) {
    ctx.Error("expected an array of " + std::to_string(N) + " numbers");
    return false;
  }
  for (int i = 0; i < N; ++i) {
    auto v = NumberAs<float>(j[size_t(i)]);
    if (!v) {
      ctx.Error(j[size_t(i)].is_number() ? "number out of range" : "expected numbers");
      return false;
    }
    out[i] = *v;
  }
  return true;
}

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(V& out, const json& j, LoadContext& ctx) {
    float f[N];
    if (ReadFloats<N>(f, j, ctx))
      for (int i = 0; i < N; ++i) out[i] = f[i];
  }
  static json Write(const V& v) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
  static void Read(glm::quat& out, const json& j, LoadContext& ctx) {
    float f[3];
    if (ReadFloats<3>(f, j, ctx)) out = Transform::FromEuler({f[0], f[1], f[2]});
  }
  static json Write(const glm::quat& q) { return FieldCodec<glm::vec3>::Write(Transform::ToEuler(q)); }
};

// A reference to a scene object or to a component on it, authored as a path of object names.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& out, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return;
    }
    if (!j.is_string()) {
      ctx.Error("expected an object path");
      return;
    }
    Ref<T>* target = &out;
    ctx.DeferReference(j.get<std::string>(), [target](SceneObject* o, LoadContext& c) {
      if constexpr (std::is_same_v<T, SceneObject>) {
        *target = Ref<SceneObject>(o);
      } else {
        T* comp = o->GetComponent<T>();
        if (!comp) c.Error("object \"" + o->Path() + "\" has no such component");
        *target = Ref<T>(comp);
      }
    });
  }
  static json Write(const Ref<T>& r) {
    if (auto* p = r.Get()) {
      if constexpr (std::is_same_v<T, SceneObject>) return p->Path();
      else return p->gameObject() ? p->gameObject()->Path() : std::string();
    }
    return nullptr;
  }
};

template <>
struct FieldCodec<Template> {
  static void Read(Template& out, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = Template();
      return;
    }
    if (!j.is_string()) {
      ctx.Error("expected a template name");
      return;
    }
    out = ctx.FindTemplate(j.get<std::string>());
  }
  static json Write(const Template& t) { return t ? json(t.Name()) : json(nullptr); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const json& j, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected an array");
      return;
    }
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Where("[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(out[i], j[i], ctx);
    }
  }
  static json Write(const std::vector<T>& v) {
    json a = json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

// A value record authored as a JSON object of its fields, declared next to the record's type:
//
//   BOTYARD_RECORD(PrizePiece) {
//     r.Field("type", &PrizePiece::type);
//     r.Field("prizeTemplate", &PrizePiece::prizeTemplate);
//   }
template <class T>
struct RecordFields {
  static constexpr bool kDefined = false;
};

template <class T>
class RecordBuilder {
 public:
  struct Entry {
    std::string name;
    std::function<void(T&, const json&, LoadContext&)> read;
    std::function<json(const T&)> write;
  };
  template <class M>
  RecordBuilder& Field(const char* name, M T::*member) {
    entries.push_back(Entry{name, [member](T& r, const json& j, LoadContext& ctx) { FieldCodec<M>::Read(r.*member, j, ctx); },
                            [member](const T& r) { return FieldCodec<M>::Write(r.*member); }});
    return *this;
  }
  std::vector<Entry> entries;
};

template <class T>
const std::vector<typename RecordBuilder<T>::Entry>& RecordEntries() {
  static const auto entries = [] {
    RecordBuilder<T> r;
    RecordFields<T>::Describe(r);
    return r.entries;
  }();
  return entries;
}

#define BOTYARD_RECORD(T)                                            \
  template <>                                                        \
  struct RecordFields<T> {                                           \
    static constexpr bool kDefined = true;                           \
    static constexpr const char* kName = #T;                         \
    static void Describe(RecordBuilder<T>& r);                       \
  };                                                                 \
  inline void RecordFields<T>::Describe([[maybe_unused]] RecordBuilder<T>& r)

template <class T>
struct FieldCodec<T, std::enable_if_t<RecordFields<T>::kDefined>> {
  static void Read(T& out, const json& j, LoadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error(std::string("expected an object of ") + RecordFields<T>::kName + " fields");
      return;
    }
    const auto& entries = RecordEntries<T>();
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "comment") continue;
      auto e = std::find_if(entries.begin(), entries.end(), [&](auto& x) { return x.name == it.key(); });
      if (e == entries.end()) {
        ctx.Error("unknown field \"" + it.key() + "\"");
        continue;
      }
      auto scope = ctx.Where("." + it.key());
      e->read(out, it.value(), ctx);
    }
  }
  static json Write(const T& v) {
    json o = json::object();
    for (auto& e : RecordEntries<T>()) o[e.name] = e.write(v);
    return o;
  }
};

// A data asset of the content's data/ folder, by name: a file data/**/<name>.json holding one object,
// {"asset": "SkinData", ...the record's fields}. Each reference reads its own copy, shared by the copies of
// the component that holds it.
template <class T>
class Asset {
 public:
  Asset() = default;
  Asset(std::string name, std::shared_ptr<const T> data) : name_(std::move(name)), data_(std::move(data)) {}
  explicit operator bool() const { return data_ != nullptr; }
  const T* Get() const { return data_.get(); }
  const T* operator->() const { return data_.get(); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  std::shared_ptr<const T> data_;
};

template <class T>
struct FieldCodec<Asset<T>> {
  static void Read(Asset<T>& out, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out = Asset<T>();
      return;
    }
    if (!j.is_string()) {
      ctx.Error("expected the name of a data asset");
      return;
    }
    const std::string name = j.get<std::string>();
    std::string file;
    const json* data = ctx.FindData(name, &file);
    if (!data) {
      ctx.Error("no data asset named \"" + name + "\"");
      out = Asset<T>();
      return;
    }
    const auto kind = data->find("asset");
    if (kind == data->end() || !kind->is_string() || kind->template get<std::string>() != RecordFields<T>::kName) {
      ctx.Error("data asset \"" + name + "\" is not a " + RecordFields<T>::kName + " (its \"asset\" says otherwise)");
      out = Asset<T>();
      return;
    }
    json fields = *data;
    fields.erase("asset");
    auto value = std::make_shared<T>();
    LoadContext inner(ctx.GetContent(), file);
    FieldCodec<T>::Read(*value, fields, inner);
    out = Asset<T>(name, std::move(value));
  }
  static json Write(const Asset<T>& a) { return a ? json(a.Name()) : json(nullptr); }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    type_.fields.push_back(FieldInfo{
        name,
        [member](Component* c, const json& j, LoadContext& ctx) {
          FieldCodec<M>::Read(static_cast<T*>(c)->*member, j, ctx);
        },
        [member](const Component* c) { return FieldCodec<M>::Write(static_cast<const T*>(c)->*member); }});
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
