#pragma once
// Records (value types authored as JSON objects of their fields), lists of field values and data assets.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace botyard {

// A value record authored as a JSON object of its fields, declared next to the record's type:
//
//   BOTYARD_RECORD(PrizePiece) {
//     r.Field("type", &PrizePiece::type);
//     r.Field("prizeTemplate", &PrizePiece::prizeTemplate);
//   }
//
// A `Required` field must be there with a good value; a `Strict` one may be left out, but not be bad.
// `Finish` checks the values together once all are read, reporting through the context. A record that
// misses or spoils such a field, or that Finish refuses, is unusable: a list of records leaves it out (and
// `Unique` leaves out a second entry of the same name). Records that may be left out hold no references,
// since leaving an entry out moves the ones behind it.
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
    std::string (*typeName)() = nullptr;
    bool required = false;
    bool strict = false;
  };
  template <class M>
  RecordBuilder& Field(const char* name, M T::*member) {
    entries.push_back(Entry{name, [member](T& r, const json& j, LoadContext& ctx) { FieldCodec<M>::Read(r.*member, j, ctx); },
                            [member](const T& r) { return FieldCodec<M>::Write(r.*member); }, &FieldCodec<M>::Name});
    return *this;
  }
  // Must be there, with a good value.
  template <class M>
  RecordBuilder& Required(const char* name, M T::*member) {
    Field(name, member);
    entries.back().required = entries.back().strict = true;
    return *this;
  }
  // May be left out, but a bad value makes the record unusable (a condition that cannot be read must not
  // let its transition fire without it).
  template <class M>
  RecordBuilder& Strict(const char* name, M T::*member) {
    Field(name, member);
    entries.back().strict = true;
    return *this;
  }
  // Runs after the fields are read; false makes the record unusable (it reports why through the context).
  RecordBuilder& Finish(std::function<bool(T&, LoadContext&)> finish) {
    this->finish = std::move(finish);
    return *this;
  }
  // In a list, entries that give the same text are the same thing: the first stays, later ones are reported
  // ("a second <text> is left out") and left out.
  RecordBuilder& Unique(std::function<std::string(const T&)> describe) {
    unique = std::move(describe);
    return *this;
  }
  std::vector<Entry> entries;
  std::function<bool(T&, LoadContext&)> finish;
  std::function<std::string(const T&)> unique;
};

template <class T>
const RecordBuilder<T>& RecordDescription() {
  static const RecordBuilder<T> description = [] {
    RecordBuilder<T> r;
    RecordFields<T>::Describe(r);
    return r;
  }();
  return description;
}

template <class T>
const std::vector<typename RecordBuilder<T>::Entry>& RecordEntries() {
  return RecordDescription<T>().entries;
}

// Every record type by name, for `botyard --list-types`: the values that content writes inside fields.
struct RecordFieldInfo {
  std::string name;
  std::string typeName;
  bool required = false;
  bool strict = false;
};
class RecordTable {
 public:
  using Lister = std::vector<RecordFieldInfo> (*)();
  static bool Add(const char* name, Lister lister);
  static const std::map<std::string, Lister>& All();
};

template <class T>
std::vector<RecordFieldInfo> ListRecordFields() {
  std::vector<RecordFieldInfo> out;
  for (auto& e : RecordEntries<T>()) out.push_back({e.name, e.typeName(), e.required, e.strict});
  return out;
}

#define BOTYARD_RECORD(T)                                                                     \
  template <>                                                                                 \
  struct RecordFields<T> {                                                                    \
    static constexpr bool kDefined = true;                                                    \
    static constexpr const char* kName = #T;                                                  \
    static void Describe(RecordBuilder<T>& r);                                                \
    static inline const bool kListed = RecordTable::Add(#T, &ListRecordFields<T>);            \
  };                                                                                          \
  inline void RecordFields<T>::Describe([[maybe_unused]] RecordBuilder<T>& r)

// Reads a record's fields from a JSON object; false when the record is unusable (see above). A codec of
// its own may use it for the object form of a value that also has a shorthand.
template <class T>
bool ReadRecord(T& out, const json& j, LoadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected an object of ") + RecordFields<T>::kName + " fields");
    return false;
  }
  const RecordBuilder<T>& description = RecordDescription<T>();
  bool usable = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "comment") continue;
    auto e = std::find_if(description.entries.begin(), description.entries.end(),
                          [&](auto& x) { return x.name == it.key(); });
    if (e == description.entries.end()) {
      ctx.Error("unknown field \"" + it.key() + "\"");
      continue;
    }
    auto scope = ctx.Where("." + it.key());
    const int before = ctx.ErrorCount();
    e->read(out, it.value(), ctx);
    usable = usable && !(e->strict && ctx.ErrorCount() != before);
  }
  for (auto& e : description.entries)
    if (e.required && !j.contains(e.name)) {
      ctx.Error("needs \"" + e.name + "\"; left out");
      usable = false;
    }
  return usable && (!description.finish || description.finish(out, ctx));
}

template <class T>
json WriteRecord(const T& v) {
  json o = json::object();
  for (auto& e : RecordEntries<T>()) o[e.name] = e.write(v);
  return o;
}

template <class T>
struct FieldCodec<T, std::enable_if_t<RecordFields<T>::kDefined>> {
  static void Read(T& out, const json& j, LoadContext& ctx) { ReadRecord(out, j, ctx); }
  static bool ReadUsable(T& out, const json& j, LoadContext& ctx) { return ReadRecord(out, j, ctx); }
  static json Write(const T& v) { return WriteRecord(v); }
  static std::string Name() { return RecordFields<T>::kName; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const json& j, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected an array");
      return;
    }
    out.clear();
    // Read in place: references deferred while reading point into the elements.
    out.resize(j.size());
    std::vector<char> usable(j.size(), 1);
    for (size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Where("[" + std::to_string(i) + "]");
      if constexpr (requires { FieldCodec<T>::ReadUsable(out[i], j[i], ctx); })
        usable[i] = FieldCodec<T>::ReadUsable(out[i], j[i], ctx);
      else FieldCodec<T>::Read(out[i], j[i], ctx);
    }
    // A record that names itself (a state by its name) may be there once; a second is left out.
    if constexpr (RecordFields<T>::kDefined) {
      if (const auto& unique = RecordDescription<T>().unique) {
        std::vector<std::string> seen;
        for (size_t i = 0; i < out.size(); ++i) {
          if (!usable[i]) continue;
          std::string key = unique(out[i]);
          if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            auto scope = ctx.Where("[" + std::to_string(i) + "]");
            ctx.Error("a second " + key + " is left out");
            usable[i] = 0;
          } else {
            seen.push_back(std::move(key));
          }
        }
      }
    }
    size_t kept = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (usable[i]) {
        if (kept != i) out[kept] = std::move(out[i]);
        ++kept;
      }
    out.resize(kept);
  }
  static json Write(const std::vector<T>& v) {
    json a = json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static std::string Name() { return "[" + FieldCodec<T>::Name() + "]"; }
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
  static std::string Name() { return std::string("data asset ") + RecordFields<T>::kName; }
};

}  // namespace botyard
