#pragma once
// The content vocabulary in one place: every component type of the type table with its fields (the content
// notation of each, and whether content authors it or the code keeps it as state) and its actions.
#include <string>

namespace botyard {

// One block per type, in name order:
//   H_hook
//     moveSpeed        float                 authored
//     isthrow          bool                  state
//     action Shidelt
std::string ListTypes();

}  // namespace botyard
