#pragma once
// The world a regular level belongs to, as the level map lays the worlds out: from the world table
// (content/data/worlds.json), where the worlds come round again past its repeatFrom level; each time round
// is a section of its own along the map, so `index` counts sections and only ever rises with the level.
// Without a table, a world of its own every 20 levels named "World 1", "World 2", ...
#include <string>

namespace botyard {

struct WorldTable;

struct WorldOfLevel {
  int index = 0;       // the section along the map: 0 for the first world, and on through every time round
  int firstLevel = 1;  // its first regular level
  std::string name;    // the world's name
};

WorldOfLevel WorldOf(int level, const WorldTable* table);

}  // namespace botyard
