#pragma once
// Parameterised tests named by their case. gtest names a case by its index and lists (and reports a failure
// with) its parameter as a dump of its bytes, pointers included, which changes from build to build. A table
// whose cases carry their own words names each test after them:
//   INSTANTIATE_TEST_SUITE_P(Rows, Placement, ::testing::Values(...), ByCaseName());
// and a PrintTo beside the case type (`*os << c.name;`) makes the listing and the failure say them too.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace botyard::test {

// The words as a test name: letters and digits kept, every word capitalised ("after a loss" becomes
// "AfterALoss"), any other character a break between words; digits on both sides of a break keep an
// underscore between them ("0.1 s" becomes "0_1S"). A text with no letter or digit names nothing: the test
// registration then fails, as it does for two cases of one name.
std::string CaseName(std::string_view words);

// The name generator of a table whose cases have a `name`.
struct ByCaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace botyard::test
