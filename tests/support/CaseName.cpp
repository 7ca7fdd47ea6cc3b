/*
 * Builds the name in one pass, with a flag that marks the next kept character as the start of a
 * word.
 */
#include "tests/support/CaseName.h"

#include <cctype>

namespace botyard::test {

std::string CaseName(std::string_view words) {
  std::string out;
  bool wordStart = true;
  for (const char ch : words) {
    // std::isalnum is undefined for negative values, hence the cast.
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '\'') continue;
    if (!std::isalnum(c)) {
      wordStart = true;
      continue;
    }
    if (wordStart && std::isdigit(c) && !out.empty() && std::isdigit(static_cast<unsigned char>(out.back())))
      out += '_';
    out += wordStart ? char(std::toupper(c)) : char(c);
    wordStart = false;
  }
  return out;
}

}  // namespace botyard::test
