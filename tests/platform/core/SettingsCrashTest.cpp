// The game killed with SIGKILL at random moments while it plays and stores progress often (an autoplayer
// wins levels, coins land): after every kill settings.json parses, and the progress in it never goes back.
// And killed while a player buys skins, between one purchase and the next: the coins paid always match the
// skins owned. BOTYARD_CRASH_KILLS sets how many kills of each (a short run by default; `make crash-test`
// runs a thousand).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// The skins panel's cards by index, at 1080x1920 (pixels, y up), and their prices in the shipped content.
struct SkinOnSale {
  int x, y, price;
};
constexpr SkinOnSale kSkins[] = {{305, 1180, 0}, {775, 1180, 250}, {305, 680, 400}, {775, 680, 600}};
constexpr int kStartCoins = 1300;

// A new player on the home panel opens SKINS and buys the three skins for sale, one a second of game time,
// tapping each twice (the second tap only wears it).
std::string BuyingScript() {
  std::string out;
  auto tap = [&out](double t, int x, int y) {
    out += nlohmann::json{{"t", t}, {"pointer", "down"}, {"x", x}, {"y", y}}.dump() + "\n";
    out += nlohmann::json{{"t", t + 0.05}, {"pointer", "up"}}.dump() + "\n";
  };
  tap(0.5, 370, 330);  // the home panel's SKINS
  for (int i = 1; i < 4; ++i) {
    tap(0.3 + i, kSkins[i].x, kSkins[i].y);
    tap(0.55 + i, kSkins[i].x, kSkins[i].y);
  }
  return out;
}

// The coins settings.json holds, or -1 while it cannot be read whole (between a write's rename and the read).
int StoredCoins(const fs::path& file) {
  const nlohmann::json j = nlohmann::json::parse(ReadFile(file), nullptr, false);
  return j.is_object() ? j.value("Coin", 0) : -1;
}

TEST(SettingsCrashTest, APurchaseIsPaidOnlyWithTheSkinItBuys) {
  const char* asked = std::getenv("BOTYARD_CRASH_KILLS");
  const int kills = asked ? std::max(1, std::atoi(asked)) : 40;
  const TestFolder folder("crash-buy");
  folder.Write("buy.jsonl", BuyingScript());
  const fs::path data = folder / "data";
  const fs::path script = folder / "buy.jsonl";
  std::mt19937 rng(777);
  // After the first purchase is on disk: within the next two and a half game seconds, where the other two
  // purchases lie (a headless run plays a game second in some 15 ms of the machine's time).
  std::uniform_int_distribution<int> after(0, 45000);  // microseconds
  int killedBetween = 0, timedOut = 0;
  std::map<int, int> byOwned;  // kills by how many skins the player owned after them
  for (int k = 0; k < kills; ++k) {
    fs::remove_all(data);
    folder.Write("data/settings.json", R"({"Coin": )" + std::to_string(kStartCoins) + "}");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execl(BOTYARD_BINARY, BOTYARD_BINARY, "--headless", "--scene", "game", "--seconds", "5", "--data-dir",
              data.c_str(), "--input", script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Waits for the first purchase to be stored, then kills the game a moment later.
    bool bought = false;
    for (int polls = 0; polls < 200000 && !bought; ++polls) {
      const int coins = StoredCoins(data / "settings.json");
      bought = coins >= 0 && coins < kStartCoins;
      if (!bought) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (!bought) ++timedOut;
    std::this_thread::sleep_for(std::chrono::microseconds(after(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string text = ReadFile(data / "settings.json");
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(j.is_object()) << "kill " << k << ": settings.json does not parse: " << text;
    const int owned = j.value("SkinOwned", 1), worn = j.value("SkinIndex", 0);
    int paid = 0, count = 0;
    for (int i = 1; i < 4; ++i)
      if ((owned >> i) & 1) {
        paid += kSkins[i].price;
        ++count;
      }
    EXPECT_EQ(j.value("Coin", 0), kStartCoins - paid) << "kill " << k << ": coins paid for other skins than owned: " << text;
    EXPECT_TRUE((owned >> worn) & 1) << "kill " << k << ": a skin worn that is not owned: " << text;
    ++byOwned[count];
    if (WIFSIGNALED(status) && count < 3) ++killedBetween;
  }
  EXPECT_EQ(timedOut, 0) << "the first purchase was never stored";
  EXPECT_GT(killedBetween, 0) << "no kill landed between one purchase and the next";
  std::printf("%d kills while buying skins: %d before the last purchase; skins bought after the kill: 1: %d, 2: %d, 3: %d\n",
              kills, killedBetween, byOwned[1], byOwned[2], byOwned[3]);
}

}  // namespace
}  // namespace botyard::test
