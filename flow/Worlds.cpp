#include "flow/Worlds.h"

namespace botyard {

namespace {
constexpr int kLevelsPerWorld = 20;
}  // namespace

WorldOfLevel WorldOf(int level) {
  const int index = level < 1 ? 0 : (level - 1) / kLevelsPerWorld;
  return {index, index * kLevelsPerWorld + 1, "World " + std::to_string(index + 1)};
}

}  // namespace botyard
