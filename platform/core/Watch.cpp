#include "platform/core/Watch.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace botyard {

bool Watch::Add(const std::string& typeField, std::string* error) {
  size_t dot = typeField.find('.');
  if (dot == std::string::npos) {
    if (error) *error = "--watch takes Type.field, not \"" + typeField + "\"";
    return false;
  }
  const ComponentType* type = TypeTable::Get().Find(typeField.substr(0, dot));
  if (!type) {
    if (error) *error = "--watch: no component type \"" + typeField.substr(0, dot) + "\"";
    return false;
  }
  const FieldInfo* field = type->FindField(typeField.substr(dot + 1));
  if (!field) {
    if (error) *error = "--watch: " + type->name + " has no field \"" + typeField.substr(dot + 1) + "\"";
    return false;
  }
  items_.push_back({typeField, type, field, {}});
  return true;
}

namespace {
template <class F>
void Walk(SceneObject* o, F&& f) {
  for (auto& c : o->Components()) f(c.get());
  for (auto& ch : o->Children()) Walk(ch.get(), f);
}
}  // namespace

void Watch::Check(Engine& engine) {
  if (items_.empty()) return;
  for (auto& item : items_) {
    std::map<std::string, nlohmann::json> now;
    for (auto& root : engine.Roots())
      Walk(root.get(), [&](Component* c) {
        if (c->Type() != item.type) return;
        std::string path = c->gameObject()->Path();
        nlohmann::json v = item.field->write(c);
        now[path] = v;
        auto it = item.last.find(path);
        if (it == item.last.end() || it->second != v)
          Trace::Write("watch", {{"field", item.typeField}, {"object", path}, {"value", v}});
      });
    item.last = std::move(now);
  }
}

}  // namespace botyard
