#include "flow/NextLoad.h"

#include <utility>

namespace botyard {

bool NextLoad::TakeHome() { return std::exchange(home_, false); }

std::string NextLoad::TakeLevel() { return std::exchange(level_, std::string()); }

}  // namespace botyard
