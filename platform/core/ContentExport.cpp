#include "platform/core/ContentExport.h"

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"

namespace botyard {

namespace {

// Whether a field's values are object paths, by its content notation ("object path", "path to Path",
// "[path to Robot]"...): the codecs write every reference as a path from the scene's roots.
bool HoldsPaths(const FieldInfo& f) {
  const std::string name = f.typeName ? f.typeName() : std::string();
  return name.find("object path") != std::string::npos || name.find("path to ") != std::string::npos;
}

void RelativePaths(nlohmann::json& value, const std::string& rootPath) {
  if (value.is_array()) {
    for (auto& v : value) RelativePaths(v, rootPath);
    return;
  }
  if (!value.is_string()) return;
  const std::string path = value.get<std::string>();
  if (path == rootPath) value = ".";
  else if (path.compare(0, rootPath.size() + 1, rootPath + "/") == 0) value = path.substr(rootPath.size() + 1);
  else value = "/" + path;
}

nlohmann::json Node(const SceneObject& o, const std::string& rootPath) {
  nlohmann::json node = {{"name", o.name}};
  if (o.tag != "Untagged") node["tag"] = o.tag;
  if (!o.activeSelf()) node["active"] = false;
  node["position"] = FieldCodec<glm::vec3>::Write(o.transform.localPosition);
  node["rotation"] = FieldCodec<glm::quat>::Write(o.transform.localRotation);
  node["scale"] = FieldCodec<glm::vec3>::Write(o.transform.localScale);
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : o.Components()) {
    const ComponentType* type = c->Type();
    // Components that code adds with no entry of their own cannot be written as content.
    if (!type || !type->make) continue;
    nlohmann::json entry = {{"type", type->name}};
    if (!c->enabled()) entry["enabled"] = false;
    nlohmann::json fields = nlohmann::json::object();
    for (const FieldInfo* f : type->AllFields()) {
      if (f->kind == FieldKind::State) continue;
      nlohmann::json value = f->write(c.get());
      if (HoldsPaths(*f)) RelativePaths(value, rootPath);
      fields[f->name] = std::move(value);
    }
    // Under "fields", so that a field named like the entry's own keys ("type", "enabled") cannot clash.
    if (!fields.empty()) entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) node["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : o.Children())
    if (!child->IsDestroyed()) children.push_back(Node(*child, rootPath));
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

}  // namespace

nlohmann::json ContentExport::Object(const SceneObject& root) { return Node(root, root.Path()); }

}  // namespace botyard
