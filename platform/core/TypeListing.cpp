/*
 * Builds a plain text listing from two registries: component types first, then the records used
 * inside fields. Both parts collect rows of three strings and hand them to the same table
 * formatter, which measures its columns per block, so alignment can differ from one type to the
 * next.
 */
#include "platform/core/TypeListing.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Record.h"

namespace botyard {

namespace {

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Rows of three columns, the first two padded to their widest entry.
std::string Table(const std::vector<std::array<std::string, 3>>& rows) {
  size_t nameWidth = 0, typeWidth = 0;
  for (auto& r : rows) {
    nameWidth = std::max(nameWidth, r[0].size());
    typeWidth = std::max(typeWidth, r[1].size());
  }
  std::string out;
  for (auto& r : rows) {
    std::string line = "  " + Padded(r[0], nameWidth) + "  " + Padded(r[1], typeWidth) + "  " + r[2];
    // Drops the padding left when the last column is empty, as for a record field that is neither
    // required nor strict.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

}  // namespace

std::string ListTypes() {
  std::string out;
  const TypeTable& table = TypeTable::Get();
  for (const std::string& name : table.Names()) {
    const ComponentType* type = table.Find(name);
    out += name;
    if (type->base) out += " : " + type->base->name;
    // A type without a factory is still listed, but marked, since content cannot create it.
    if (!type->make) out += "  (not for content: made by code only)";
    out += "\n";
    std::vector<std::array<std::string, 3>> rows;
    for (const FieldInfo* f : type->AllFields())
      rows.push_back({f->name, f->typeName ? f->typeName() : "?", f->kind == FieldKind::State ? "state" : "authored"});
    out += Table(rows);
    // Actions are gathered from the type itself first, then from its bases upwards, so inherited
    // ones show too.
    for (const ComponentType* t = type; t; t = t->base)
      for (const ActionInfo& a : t->actions) out += "  action " + a.name + "\n";
  }
  out += "\nRecords: the values written inside fields (a bad required or strict field leaves the value out)\n";
  for (const auto& [name, list] : RecordTable::All()) {
    out += name + "\n";
    std::vector<std::array<std::string, 3>> rows;
    // Required wins over strict when a field is both.
    for (const RecordFieldInfo& f : list())
      rows.push_back({f.name, f.typeName, f.required ? "required" : f.strict ? "strict" : ""});
    out += Table(rows);
  }
  return out;
}

}  // namespace botyard
