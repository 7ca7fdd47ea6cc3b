#pragma once
// Parameterised tests named by their case. gtest names a case by its index and lists (and reports a failure
// with) its parameter as a dump of its bytes, pointers included, which changes from build to build. A table
// whose cases carry their own words names each test after them:
//   INSTANTIATE_TEST_SUITE_P(Rows, Placement, ::testing::Values(...), ByCaseName());
// and a PrintTo beside the case type (`void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }`)
// makes the listing and a failure say them too.
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

namespace botyard::test {

// The words as a test name: letters and digits kept, every word capitalised ("after a loss" becomes
// "AfterALoss"), an apostrophe dropped ("the band's edge": "TheBandsEdge"), any other character a break
// between words; digits on both sides of a break keep an underscore between them ("0.1 s" becomes "0_1S").
// Words with no letter or digit name nothing: the test registration then fails, as it does for two cases
// of one name.
std::string CaseName(std::string_view words);

// The name generator of a table whose cases are words ("player", "casual") or have a `name`, or say what
// they are in another member: ByCaseName(&Slide::why).
inline auto ByCaseName() {
  return [](const auto& info) {
    if constexpr (std::is_convertible_v<decltype(info.param), std::string_view>) return CaseName(info.param);
    else return CaseName(info.param.name);
  };
}
template <class Case, class Words>
auto ByCaseName(Words Case::*words) {
  return [words](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param.*words); };
}

}  // namespace botyard::test
