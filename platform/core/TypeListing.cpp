#include "platform/core/TypeListing.h"

#include <algorithm>

#include "platform/core/ComponentType.h"

namespace botyard {

namespace {

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::string ListTypes() {
  std::string out;
  const TypeTable& table = TypeTable::Get();
  for (const std::string& name : table.Names()) {
    const ComponentType* type = table.Find(name);
    out += name;
    if (type->base) out += " : " + type->base->name;
    if (!type->make) out += "  (not for content: made by code only)";
    out += "\n";
    const std::vector<const FieldInfo*> fields = type->AllFields();
    size_t nameWidth = 0, typeWidth = 0;
    std::vector<std::string> typeNames;
    for (const FieldInfo* f : fields) {
      typeNames.push_back(f->typeName ? f->typeName() : "?");
      nameWidth = std::max(nameWidth, f->name.size());
      typeWidth = std::max(typeWidth, typeNames.back().size());
    }
    for (size_t i = 0; i < fields.size(); ++i)
      out += "  " + Padded(fields[i]->name, nameWidth) + "  " + Padded(typeNames[i], typeWidth) + "  " +
             (fields[i]->kind == FieldKind::State ? "state" : "authored") + "\n";
    for (const ComponentType* t = type; t; t = t->base)
      for (const ActionInfo& a : t->actions) out += "  action " + a.name + "\n";
  }
  return out;
}

}  // namespace botyard
