// The system's preferred languages as the desktop reports them: on Linux SDL takes LANG first, then the list in
// LANGUAGE, with POSIX spellings ("pt_BR.UTF-8") as language-REGION.
#include "platform/sdl/SystemLocales.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Strings.h"
#include "tests/support/Harness.h"

namespace botyard {
namespace {

class SystemLocalesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      ::unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SystemLocalesTest, ThePreferredListComesFromTheEnvironmentAndPicksTheGamesLanguage) {
  ::setenv("LANGUAGE", "pt_BR:de", 1);
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  const std::vector<std::string> preferred = SystemLocales::Preferred();
  EXPECT_EQ(preferred, (std::vector<std::string>{"fr-FR", "pt-BR", "de"}));
  Strings::Load(test::kShippedContent + "/strings");
  EXPECT_EQ(Strings::Choose(0, preferred), "fr");

  ::unsetenv("LANGUAGE");
  ::setenv("LANG", "tr_TR.UTF-8", 1);
  EXPECT_EQ(Strings::Choose(0, SystemLocales::Preferred()), "tr");
}

}  // namespace
}  // namespace botyard
