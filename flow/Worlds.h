#pragma once
// The world a regular level belongs to: a new one every 20 levels. Everything that names or counts worlds
// asks here, so the world table's names and first levels need changing in this one place only.
#include <string>

namespace botyard {

struct WorldOfLevel {
  int index = 0;       // 0 for the first world
  int firstLevel = 1;  // its first regular level
  std::string name;    // "World 1", "World 2", ...
};

WorldOfLevel WorldOf(int level);

}  // namespace botyard
