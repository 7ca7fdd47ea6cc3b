/*
 * Keeps the listers by record name in a function-local static, so Add works even from another
 * file's static initialiser.
 */
#include "platform/core/Record.h"

namespace botyard {

namespace {
std::map<std::string, RecordTable::Lister>& Table() {
  static std::map<std::string, RecordTable::Lister> table;
  return table;
}
}  // namespace

bool RecordTable::Add(const char* name, Lister lister) {
  Table()[name] = lister;
  return true;
}

const std::map<std::string, RecordTable::Lister>& RecordTable::All() { return Table(); }

}  // namespace botyard
