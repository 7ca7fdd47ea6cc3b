/*
 * Converts between JSON values and typed fields, with the codec chosen at compile time from the
 * field's type. `Read` takes the field by reference, and a JSON value of the wrong type is
 * reported through the load context and leaves the field as it was. Numbers go through `NumberAs`,
 * which the scalar, enumeration, vector and colour codecs share, so range checks happen before any
 * narrowing. References are the exception to reading on the spot: their codec only queues the
 * path, and the field is filled when the context resolves its references. Codecs for wrapped
 * values delegate to the codec of the inner type.
 */
#pragma once
// Field codecs: how each field type is read from content JSON (errors through the load context) and written
// to traces and watches, and the name of its content notation (`Name()`, printed by `botyard --list-types`).
// Records, lists and data assets: Record.h; the type table's builder: Reflect.h.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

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

// Expands to a full specialisation, so it has to stand where `EnumNames` can be specialised and
// before the first use for that type. The closing semicolon comes from the place of use. The names
// carry no values of their own: the second name stands for value 1, whatever the enumerators say.
#define BOTYARD_ENUM_NAMES(E, ...)                                       \
  template <>                                                            \
  struct EnumNames<E> {                                                  \
    static constexpr bool kDefined = true;                               \
    static constexpr const char* kTypeName = #E;                         \
    static constexpr const char* kNames[] = {__VA_ARGS__};               \
    static constexpr int kCount = int(sizeof(kNames) / sizeof(kNames[0])); \
  }

// Falls back to the number for a value outside the name table, so with three names the value 7
// gives "7" rather than reading past the array.
template <class E>
std::string EnumName(E value) {
  if constexpr (EnumNames<E>::kDefined) {
    int i = int(value);
    if (i >= 0 && i < EnumNames<E>::kCount) return EnumNames<E>::kNames[i];
  }
  return std::to_string(int(value));
}

// Gives 0 for an enumeration without names, which means the count is unknown, not that it has no
// values.
template <class E>
constexpr int EnumCount() {
  if constexpr (EnumNames<E>::kDefined) return EnumNames<E>::kCount;
  else return 0;
}

// Declared but not defined, so using a field type that has no codec stops the build. `Enable` is
// the slot that lets the arithmetic and enumeration codecs match whole families of types through
// `enable_if`.
template <class T, class Enable = void>
struct FieldCodec;

// A JSON number as a T, or nothing when the value does not fit: a number far out of a field's range is a
// content mistake to report, and converting it anyway would be undefined.
template <class T>
std::optional<T> NumberAs(const json& j) {
  if constexpr (std::is_integral_v<T>) {
    using Limits = std::numeric_limits<T>;
    // Has to come before the signed branch: `is_number_integer` is also true for unsigned values,
    // and one above the `int64_t` range would turn negative when read as signed.
    if (j.is_number_unsigned()) {
      const uint64_t u = j.get<uint64_t>();
      if (u > uint64_t(Limits::max())) return std::nullopt;
      return T(u);
    }
    if (j.is_number_integer()) {
      const int64_t i = j.get<int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        // The sign is tested first, because casting a negative number to `uint64_t` would make it
        // a huge positive one.
        if (i < 0 || uint64_t(i) > uint64_t(Limits::max())) return std::nullopt;
      } else {
        if (i < int64_t(Limits::min()) || i > int64_t(Limits::max())) return std::nullopt;
      }
      return T(i);
    }
    if (j.is_number_float()) {
      // Whole numbers written as 2.0; the bounds are compared in double before any conversion.
      const double d = j.get<double>();
      // For a 32-bit int this is 2147483648.0. The largest `int64_t` has no exact double but the
      // power of two just above it has, which is why the upper bound is exclusive.
      const double hi = std::ldexp(1.0, Limits::digits);  // exact: one past the largest value
      const double lo = Limits::is_signed ? -hi : 0.0;
      // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
      // For an int, 2.0 passes, 2.5 fails the `trunc` test and 2147483648.0 fails the upper bound.
      if (!(d >= lo && d < hi) || d != std::trunc(d)) return std::nullopt;
      return T(d);
    }
    return std::nullopt;
  } else {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // Compared as a double before narrowing: 1e39 is a valid double but beyond a float's range, so
    // it gives nothing instead of reaching the cast.
    if (!(std::abs(d) <= double(std::numeric_limits<T>::max()))) return std::nullopt;
    return T(d);
  }
}

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static void Read(T& out, const json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      // Integers are accepted as flags, with any nonzero one meaning true. A 1.0 is stored as a
      // float and is reported.
      if (j.is_boolean()) out = j.get<bool>();
      else if (j.is_number_integer()) out = j.get<int64_t>() != 0;
      else ctx.Error("expected true or false");
    } else if constexpr (std::is_integral_v<T>) {
      // When the conversion fails, the message depends on the reason: a whole number such as
      // 3000000000 for an int is out of range, while 2.5 or a string is not an integer at all.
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
  static std::string Name() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_integral_v<T>) return "int";
    else return "float";
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  // Accepts an integer, or a name if the enumeration has a name table. A whole number written as
  // 1.0 is not an integer to the JSON library, so it ends in the last error, unlike in an integer
  // field.
  static void Read(E& out, const json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      // Only the values the enumeration has: anything else would be a value no switch expects.
      int count = EnumNames<E>::kDefined ? EnumCount<E>() : std::numeric_limits<int>::max();
      // Without a name table the limit is the largest int, so any value from 0 to just below it is
      // taken. `NumberAs` first refuses numbers that do not fit an int, which a plain conversion
      // would wrap into the valid range.
      auto v = NumberAs<int>(j);
      if (v && *v >= 0 && *v < count) out = E(*v);
      else ctx.Error("enumeration value " + j.dump() + " out of range");
      return;
    }
    if constexpr (EnumNames<E>::kDefined) {
      if (j.is_string()) {
        // The match is exact, including case. On failure the message lists the accepted names, so
        // the content can be corrected from the log alone.
        for (int i = 0; i < EnumNames<E>::kCount; ++i)
          if (j.get<std::string>() == EnumNames<E>::kNames[i]) {
            out = E(i);
            return;
          }
        std::string names;
        for (int i = 0; i < EnumNames<E>::kCount; ++i) names += std::string(i ? ", " : "") + EnumNames<E>::kNames[i];
        ctx.Error("unknown value \"" + j.get<std::string>() + "\" (one of " + names + ")");
        return;
      }
    }
    ctx.Error("expected an enumeration value");
  }
  static json Write(const E& v) {
    if constexpr (EnumNames<E>::kDefined) return EnumName(v);
    else return int(v);
  }
  static std::string Name() {
    if constexpr (EnumNames<E>::kDefined) {
      std::string out = std::string(EnumNames<E>::kTypeName) + " (";
      for (int i = 0; i < EnumNames<E>::kCount; ++i) out += std::string(i ? "|" : "") + EnumNames<E>::kNames[i];
      return out + ")";
    } else {
      return "enumeration value";
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const json& j, LoadContext& ctx) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Error("expected a string");
  }
  static json Write(const std::string& v) { return v; }
  static std::string Name() { return "string"; }
};

// Free-form content (animation states, parameters), kept as written.
template <>
struct FieldCodec<json> {
  static void Read(json& out, const json& j, LoadContext&) { out = j; }
  static json Write(const json& v) { return v; }
  static std::string Name() { return "json"; }
};

// Fills `out` as it goes, so a bad third element leaves the first two already written. Callers
// pass a scratch array and copy it only when this returns true, which keeps the field whole.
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

// Covers two and three components. Four floats take the full specialisation for `glm::vec4`, which
// wins over this partial one and adds the 0 to 1 limit.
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
  static std::string Name() { return N == 2 ? "vec2 [x, y]" : "vec3 [x, y, z]"; }
};

// Whole numbers: [x, y] of pixels, cells...
template <int N>
struct FieldCodec<glm::vec<N, int, glm::defaultp>> {
  using V = glm::vec<N, int, glm::defaultp>;
  // Collects into a local and assigns only when every element converted, so [3, 2.5] leaves the
  // field untouched. An element written as 3.0 counts as whole.
  static void Read(V& out, const json& j, LoadContext& ctx) {
    V v;
    bool ok = j.is_array() && j.size() == size_t(N);
    for (int i = 0; ok && i < N; ++i) {
      auto n = NumberAs<int>(j[size_t(i)]);
      ok = n.has_value();
      if (ok) v[i] = *n;
    }
    if (ok) out = v;
    else ctx.Error("expected an array of " + std::to_string(N) + " whole numbers");
  }
  static json Write(const V& v) {
    json a = json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static std::string Name() { return N == 2 ? "int2 [x, y]" : "int3 [x, y, z]"; }
};

// Four floats in content are a colour, and a colour has one notation everywhere (components, materials,
// sprites, animation keys): [r, g, b, a], each from 0 to 1.
template <>
struct FieldCodec<glm::vec4> {
  static void Read(glm::vec4& out, const json& j, LoadContext& ctx) {
    glm::vec4 c;
    bool ok = j.is_array() && j.size() == 4;
    // The loop stops at the first bad component, and a value such as 1.2 rejects the whole colour
    // instead of being clamped.
    for (size_t i = 0; ok && i < 4; ++i) {
      auto v = NumberAs<float>(j[i]);
      ok = v && *v >= 0.0f && *v <= 1.0f;
      if (ok) c[int(i)] = *v;
    }
    if (ok) out = c;
    else ctx.Error("expected a colour [r, g, b, a], each from 0 to 1");
  }
  static json Write(const glm::vec4& v) { return json::array({v[0], v[1], v[2], v[3]}); }
  static std::string Name() { return "colour [r, g, b, a]"; }
};

// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
  static void Read(glm::quat& out, const json& j, LoadContext& ctx) {
    float f[3];
    if (ReadFloats<3>(f, j, ctx)) out = Transform::FromEuler({f[0], f[1], f[2]});
  }
  static json Write(const glm::quat& q) { return FieldCodec<glm::vec3>::Write(Transform::ToEuler(q)); }
  static std::string Name() { return "rotation [x, y, z] degrees"; }
};

// A reference to a scene object or to a component on it, authored as a path of object names.
template <class T>
struct FieldCodec<Ref<T>> {
  // Null clears the reference at once, while a path waits until `ResolveReferences`, because the
  // object it names may not be built yet. Until then the field keeps its earlier value.
  static void Read(Ref<T>& out, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return;
    }
    if (!j.is_string()) {
      ctx.Error("expected an object path");
      return;
    }
    // The resolver holds the field's address, so the field must stay where it is until the
    // references are resolved, or have them dropped first with `DropReferences`.
    Ref<T>* target = &out;
    ctx.DeferReference(j.get<std::string>(), [target](SceneObject* o, LoadContext& c) {
      if constexpr (std::is_same_v<T, SceneObject>) {
        *target = Ref<SceneObject>(o);
      } else {
        // `c` is the context that does the resolving, which can be an outer one after
        // `MoveReferencesTo`, so errors go there and not to the `ctx` of the read. A missing
        // component is reported and leaves the reference null.
        T* comp = o->GetComponent<T>();
        if (!comp) c.Error("object \"" + o->Path() + "\" has no such component");
        *target = Ref<T>(comp);
      }
    });
  }
  // A component is written as the path of its object, the same form that `Read` takes. One without
  // an object gives an empty string, and an empty reference gives null.
  static json Write(const Ref<T>& r) {
    if (auto* p = r.Get()) {
      if constexpr (std::is_same_v<T, SceneObject>) return p->Path();
      else return p->gameObject() ? p->gameObject()->Path() : std::string();
    }
    return nullptr;
  }
  static std::string Name() {
    if constexpr (std::is_same_v<T, SceneObject>) return "object path";
    else return "path to " + ComponentType::Of<T>().name;
  }
};

// A value that may be absent: null (or leaving the field out) is none.
template <class T>
struct FieldCodec<std::optional<T>> {
  static void Read(std::optional<T>& out, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    // The inner codec starts from the present value, or from a default one when there is none. Its
    // `Read` returns nothing, so an unchanged error count is the sign of success: an optional int
    // holding 3 that is given "x" still holds 3.
    T value = out.value_or(T{});
    const int before = ctx.ErrorCount();
    FieldCodec<T>::Read(value, j, ctx);
    if (ctx.ErrorCount() == before) out = std::move(value);
  }
  static json Write(const std::optional<T>& v) { return v ? FieldCodec<T>::Write(*v) : json(nullptr); }
  static std::string Name() { return FieldCodec<T>::Name() + " or null"; }
};

template <>
struct FieldCodec<Template> {
  // An unknown name is reported by `FindTemplate`, which then returns an empty template, so the
  // field ends up empty. A value that is neither null nor a string leaves it unchanged.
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
  static std::string Name() { return "template name"; }
};

}  // namespace botyard
