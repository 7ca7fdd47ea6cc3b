// The game killed with SIGKILL at random moments while it plays and stores progress often (an autoplayer
// wins levels, coins land): after every kill settings.json parses, and the progress in it never goes back.
// BOTYARD_CRASH_KILLS sets how many kills (a short run by default; `make crash-test` runs a thousand).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"
namespace botyard::test {
namespace {

namespace fs = std::filesystem;

TEST(SettingsCrashTest, ProgressSurvivesKillsAtAnyMoment) {
  const char* asked = std::getenv("BOTYARD_CRASH_KILLS");
  const int kills = asked ? std::max(1, std::atoi(asked)) : 40;
  const TestFolder folder("crash");
  const fs::path data = folder.Path();
  folder.Write("settings.json", R"({"LevelUp": 1, "TutorialDone": 1})");
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> wait(20, 1500);  // milliseconds of play before the kill (a level takes ~600)
  int best[3] = {0, 0, 0};  // Coin, Level, Session as last seen
  int killedMidRun = 0;
  for (int k = 0; k < kills; ++k) {
    const std::string seed = std::to_string(k + 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Quiet: a killed child has nothing to say.
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execl(BOTYARD_BINARY, BOTYARD_BINARY, "--headless", "--scene", "game", "--autoplay", "expert", "--seed",
              seed.c_str(), "--seconds", "3000", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(wait(rng)));
    if (::kill(child, SIGKILL) == 0) ++killedMidRun;
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_TRUE(fs::exists(data / "settings.json")) << "kill " << k << ": settings.json is gone";
    const std::string text = ReadFile(data / "settings.json");
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "kill " << k << ": settings.json does not parse: " << text;
    const char* keys[3] = {"Coin", "Level", "Session"};
    for (int i = 0; i < 3; ++i) {
      const int now = j.value(keys[i], i == 0 ? 0 : 1);
      EXPECT_GE(now, best[i]) << "kill " << k << ": " << keys[i] << " went back";
      best[i] = std::max(best[i], now);
    }
    for (auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find("settings.json.bad"), std::string::npos) << "kill " << k;
  }
  EXPECT_GT(killedMidRun, kills / 2) << "most kills must land while the game runs";
  EXPECT_GT(best[0], 0) << "progress was stored between the kills";
  std::printf("%d kills; Coin %d, Level %d, Session %d at the end\n", kills, best[0], best[1], best[2]);
}

}  // namespace
}  // namespace botyard::test
