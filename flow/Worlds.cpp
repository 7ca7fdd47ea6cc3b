/*
 * Places a level in its map section, from the table or by fixed spans.
 */
#include "flow/Worlds.h"

#include "flow/WorldTable.h"

namespace botyard {

namespace {
constexpr int kLevelsPerWorld = 20;
}  // namespace

WorldOfLevel WorldOf(int level, const WorldTable* table) {
  if (level < 1) level = 1;
  if (!table || table->worlds.empty()) {
    // Level 45 gives index 2, first level 41.
    const int index = (level - 1) / kLevelsPerWorld;
    return {index, index * kLevelsPerWorld + 1, "World " + std::to_string(index + 1)};
  }
  const int round = table->repeatFrom > 1 ? table->repeatFrom - 1 : 0;  // levels in one time round
  const int lap = round ? (level - 1) / round : 0;
  const int world = table->IndexFor(level);
  const WorldLook& look = table->worlds[size_t(world)];
  // Five worlds 20 levels apart, repeatFrom 101: level 125 is lap 1, world 1, so section 6 from
  // 121.
  return {lap * int(table->worlds.size()) + world, lap * round + look.firstLevel, look.name};
}

}  // namespace botyard
