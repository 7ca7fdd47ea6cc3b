/*
 * Folds the level into the first round, then scans the rising first levels.
 */
#include "flow/WorldTable.h"

namespace botyard {

int WorldTable::IndexFor(int level) const {
  if (worlds.empty()) return -1;
  if (level < 1) level = 1;
  // With repeatFrom 101, level 125 becomes 25.
  if (repeatFrom > 1 && level >= repeatFrom) level = 1 + (level - 1) % (repeatFrom - 1);
  int index = 0;
  for (size_t i = 1; i < worlds.size() && worlds[i].firstLevel <= level; ++i) index = int(i);
  return index;
}

}  // namespace botyard
