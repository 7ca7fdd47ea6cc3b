#pragma once
// The languages the player's system prefers, best first, as SDL reports them ("de-AT", "en"): on Linux from
// LANGUAGE and LANG, on other systems from their own settings.
#include <string>
#include <vector>

namespace botyard {

class SystemLocales {
 public:
  static std::vector<std::string> Preferred();
};

}  // namespace botyard
