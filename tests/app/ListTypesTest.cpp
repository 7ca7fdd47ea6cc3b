// `botyard --list-types` prints the type table and exits without opening anything.
#include <cstdio>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ListTypesTest, TheBinaryPrintsEveryComponentTypeWithItsFieldsMarked) {
  FILE* pipe = ::popen((std::string(BOTYARD_BINARY) + " --list-types").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // pclose returns the wait status, so 0 means that the command exited normally with code 0.
  EXPECT_EQ(::pclose(pipe), 0);
  // The newlines tie each pattern to whole lines. "(  .*\n)*" skips indented lines only, so it
  // cannot leave the block of the type named before it: health must be listed under
  // TowerController itself.
  for (const char* line : {R"(\nGameManager\n  gameState +GameState \(Start\|Play\|GameOver\|Completed\|Replay\|Pause\) +state\n)",
                           R"(\nTowerController\n(  .*\n)*  health +float +state\n  totalhealth +float +authored\n)",
                           R"(\n  fullHealthColor +colour \[r, g, b, a\] +authored\n)",
                           R"(\nH_hook\n(  .*\n)*  action Shidelt\n)", R"(\nSpriteDef\n  shape +SpriteShape)"})
    EXPECT_TRUE(std::regex_search(out, std::regex(line))) << line;
}

}  // namespace
