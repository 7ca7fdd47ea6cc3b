// A contract break is logged and the call goes on in a release build; the sanitizer build stops there.
#include <gmock/gmock.h>

#include "platform/core/Check.h"
#include "tests/support/Harness.h"

namespace botyard::test {
namespace {

TEST(CheckTest, AKeptContractSaysNothingAndBuildsNoMessage) {
  LogCapture log;
  int built = 0;
  const auto message = [&built] {
    ++built;
    return std::string("never shown");
  };
  EXPECT_TRUE(BOTYARD_CHECK(1 + 1 == 2, message()));
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(CheckTest, ABrokenContractIsLoggedInReleaseAndAbortsUnderTheSanitizers) {
  if (kContractBreakAborts) {
    EXPECT_DEATH(BOTYARD_CHECK(false, "a routine cannot start on the inactive object \"x\""),
                 "contract broken: a routine cannot start on the inactive object \"x\"");
    return;
  }
  LogCapture log;
  EXPECT_FALSE(BOTYARD_CHECK(false, "a routine cannot start on the inactive object \"x\""));
  EXPECT_THAT(log.Errors(), ::testing::ElementsAre("a routine cannot start on the inactive object \"x\""));
}

}  // namespace
}  // namespace botyard::test
