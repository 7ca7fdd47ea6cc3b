/*
 * Finds component types by content name, and a type's fields, actions and checks by walking up its
 * chain of bases, so that a derived type also offers what its bases declare.
 */
#include "platform/core/ComponentType.h"

namespace botyard {

const FieldInfo* ComponentType::FindField(const std::string& n) const {
  // The walk starts at the type itself, so a field that repeats a base's name hides the base's one
  // here, while AllFields lists both.
  for (const ComponentType* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

std::vector<const FieldInfo*> ComponentType::AllFields() const {
  std::vector<const FieldInfo*> out = base ? base->AllFields() : std::vector<const FieldInfo*>();
  for (auto& f : fields) out.push_back(&f);
  return out;
}

const ActionInfo* ComponentType::FindAction(const std::string& n) const {
  for (const ComponentType* t = this; t; t = t->base)
    for (auto& a : t->actions)
      if (a.name == n) return &a;
  return nullptr;
}

bool ComponentType::HasChecks() const {
  for (const ComponentType* t = this; t; t = t->base)
    if (!t->checks.empty()) return true;
  return false;
}

TypeTable& TypeTable::Get() {
  static TypeTable table;
  return table;
}

// Only the address is kept, so the type must outlive the table; a later type of the same name
// replaces the earlier.
void TypeTable::Add(ComponentType& type) { byName_[type.name] = &type; }

const ComponentType* TypeTable::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeTable::Names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : byName_) out.push_back(n);
  return out;
}

}  // namespace botyard
