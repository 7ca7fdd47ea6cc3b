/*
 * Swaps each request for its default as it is read, so a second take finds none.
 */
#include "flow/NextLoad.h"

#include <utility>

namespace botyard {

bool NextLoad::TakeHome() { return std::exchange(home_, false); }

// Name, replay and number reset together.
NextLoad::Level NextLoad::TakeLevel() { return std::exchange(level_, Level{}); }

bool NextLoad::TakeMap() { return std::exchange(map_, false); }

}  // namespace botyard
