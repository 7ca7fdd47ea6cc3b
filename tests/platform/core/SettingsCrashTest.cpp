// The game killed with SIGKILL at random moments while it plays and stores progress often (an autoplayer
// wins levels, coins land): after every kill settings.json parses, and the progress in it never goes back.
// And killed while a player buys skins, between one purchase and the next: the coins paid always match the
// skins owned; and just after buying keys in the chest room: the coins are never paid without the keys stored,
// and the next start pays back the keys not spent. BOTYARD_CRASH_KILLS sets how many kills (a short run by
// default; `make crash-test` runs a thousand, and a quarter as many around the keys).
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
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/Harness.h"
#include "tests/support/ParsedTrace.h"

namespace botyard::test {
namespace {

namespace fs = std::filesystem;

// How long a run of the game takes to store its first coin here and now, in wall milliseconds; -1 when it
// does not within a minute. The run is killed then and its folder left as it was before it.
int MillisecondsToFirstCoin(const fs::path& data) {
  const fs::path probe = data.parent_path() / (data.filename().string() + "-probe");
  fs::remove_all(probe);
  fs::create_directories(probe);
  fs::copy_file(data / "settings.json", probe / "settings.json");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(BOTYARD_BINARY, BOTYARD_BINARY, "--headless", "--scene", "game", "--autoplay", "expert", "--seed", "1",
            "--seconds", "3000", "--data-dir", probe.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int elapsed = -1;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    const nlohmann::json j = nlohmann::json::parse(ReadFile(probe / "settings.json"), nullptr, false);
    if (j.is_object() && j.value("Coin", 0) > 0) {
      elapsed = ms;
      break;
    }
    if (ms > 60000) break;
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  fs::remove_all(probe);
  return elapsed;
}

// The kills are played in shards, each a chain of its own in a data folder of its own, so that the shards run
// side by side and none of them is the suite's longest test. Shard s plays kills [first, end) of the whole
// count, with the seeds and the kill times those kills have in one long chain.
constexpr int kKillShards = 4;

class ProgressKills : public ::testing::TestWithParam<int> {};

TEST_P(ProgressKills, ProgressSurvivesKillsAtAnyMoment) {
  const char* asked = std::getenv("BOTYARD_CRASH_KILLS");
  const int total = asked ? std::max(1, std::atoi(asked)) : 40;
  const int shard = GetParam();
  const int first = total * shard / kKillShards, end = total * (shard + 1) / kKillShards;
  const int kills = end - first;
  if (kills == 0) GTEST_SKIP() << "fewer kills asked for than there are shards";
  const TestFolder folder("crash");
  const fs::path data = folder.Path();
  folder.Write("settings.json", R"({"LevelUp": 1, "TutorialDone": 1})");
  std::mt19937 rng(12345);
  // Milliseconds of play before the kill: from the start up to well past the first coin stored, which takes
  // ~600 ms in a release build on an idle machine and many times that under the sanitizers on two processors.
  const int firstCoin = MillisecondsToFirstCoin(data);
  ASSERT_GT(firstCoin, 0) << "an unkilled run never stored a coin";
  std::uniform_int_distribution<int> wait(20, std::max(1500, 3 * firstCoin));
  for (int k = 0; k < first; ++k) wait(rng);  // the earlier shards' kill times
  int best[3] = {0, 0, 0};  // Coin, Level, Session as last seen
  int killedMidRun = 0;
  for (int k = first; k < end; ++k) {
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
  std::printf("kills %d to %d of %d; Coin %d, Level %d, Session %d at the end\n", first + 1, end, total, best[0],
              best[1], best[2]);
}

INSTANTIATE_TEST_SUITE_P(SettingsCrashTest, ProgressKills, ::testing::Range(0, kKillShards),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Shard" + std::to_string(info.param + 1) + "Of" + std::to_string(kKillShards);
                         });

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
  // Waits until the first or the second purchase is on disk, then kills the game a moment later: most kills
  // fall before the next purchase or during it, whatever the machine's speed.
  std::uniform_int_distribution<int> purchase(1, 2);
  std::uniform_int_distribution<int> after(0, 3000);  // microseconds
  int killedBetween = 0, timedOut = 0;
  std::map<int, int> byOwned;  // kills by how many skins the player owned after them
  for (int k = 0; k < kills; ++k) {
    fs::remove_all(data);
    folder.Write("data/settings.json", R"({"Coin": )" + std::to_string(kStartCoins) + "}");
    const int target = purchase(rng);
    int spent = 0;
    for (int i = 1; i <= target; ++i) spent += kSkins[i].price;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execl(BOTYARD_BINARY, BOTYARD_BINARY, "--headless", "--scene", "game", "--seconds", "5", "--data-dir",
              data.c_str(), "--input", script.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    bool bought = false;
    for (int polls = 0; polls < 200000 && !bought; ++polls) {
      const int coins = StoredCoins(data / "settings.json");
      bought = coins >= 0 && coins <= kStartCoins - spent;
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

// A bonus round the expert wins (seed 7, 29.35 s in), then the chest room: the level-complete control, three
// chests, the free grant of keys, three chests, keys bought for coins, three chests. Taps in pixels, y up.
std::string KeyBuyingScript() {
  constexpr double kWon = 29.35;
  const std::vector<std::pair<double, std::pair<int, int>>> taps{
      {kWon + 2.2, {540, 400}},   {kWon + 6.0, {210, 1320}},  {kWon + 6.7, {540, 1320}},
      {kWon + 7.4, {870, 1320}},  {kWon + 9.0, {540, 350}},   {kWon + 9.8, {210, 1000}},
      {kWon + 10.5, {540, 1000}}, {kWon + 11.2, {870, 1000}}, {kWon + 13.0, {540, 350}},
      {kWon + 13.8, {210, 680}},  {kWon + 14.5, {540, 680}},  {kWon + 15.2, {870, 680}}};
  std::string out;
  for (auto& [t, at] : taps) {
    out += nlohmann::json{{"t", t}, {"pointer", "down"}, {"x", at.first}, {"y", at.second}}.dump() + "\n";
    out += nlohmann::json{{"t", t + 0.05}, {"pointer", "up"}}.dump() + "\n";
  }
  return out;
}

nlohmann::json StoredSettings(const fs::path& file) { return nlohmann::json::parse(ReadFile(file), nullptr, false); }

TEST(SettingsCrashTest, BoughtKeysAreStoredWithTheirCoinsAndPaidBackAfterAKill) {
  const char* asked = std::getenv("BOTYARD_CRASH_KILLS");
  // A round takes most of a second before the purchase: a quarter as many kills as the others.
  const int kills = std::max(1, (asked ? std::max(1, std::atoi(asked)) : 40) / 4);
  const TestFolder folder("crash-keys");
  folder.Write("keys.jsonl", KeyBuyingScript());
  const fs::path data = folder / "data";
  const std::string start = R"({"LevelUp": 1, "Level": 3, "LevelIndex": 2, "Session": 3, "Coin": 230})";
  auto game = [&](const char* seconds, const char* trace) {
    std::vector<std::string> args{BOTYARD_BINARY, "--headless", "--scene", "game", "--autoplay", "expert", "--seed",
                                  "7", "--seconds", seconds, "--data-dir", data.string(), "--input",
                                  (folder / "keys.jsonl").string()};
    if (trace) args.insert(args.end(), {"--trace", trace});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execv(BOTYARD_BINARY, argv.data());
      ::_exit(127);
    }
    return child;
  };
  // A whole run first: the coins left once the keys are bought.
  fs::remove_all(data);
  folder.Write("data/settings.json", start);
  const std::string tracePath = (folder / "trace.jsonl").string();
  int status = 0;
  ::waitpid(game("50", tracePath.c_str()), &status, 0);
  int paidDown = -1;
  for (auto& j : ParsedTrace::Read(folder / "trace.jsonl").OfKind("settings")) {
    if (j["key"] == "Coin") paidDown = j["value"];
    if (j["key"] == "KeyRefund") break;
  }
  ASSERT_GT(paidDown, 0) << "the whole run bought no keys";

  std::mt19937 rng(4242);
  std::uniform_int_distribution<int> after(0, 3000);  // microseconds
  int landed = 0;
  for (int k = 0; k < kills; ++k) {
    fs::remove_all(data);
    folder.Write("data/settings.json", start);
    const pid_t child = game("50", nullptr);
    ASSERT_GT(child, 0);
    bool bought = false;
    for (int polls = 0; polls < 400000 && !bought; ++polls) {
      const nlohmann::json j = StoredSettings(data / "settings.json");
      bought = j.is_object() && (j.value("Coin", 0) == paidDown || j.contains("KeyRefund"));
      if (!bought) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(after(rng)));
    if (::kill(child, SIGKILL) == 0 && bought) ++landed;
    ::waitpid(child, &status, 0);

    const nlohmann::json killed = StoredSettings(data / "settings.json");
    ASSERT_TRUE(killed.is_object()) << "kill " << k;
    const int coins = killed.value("Coin", 0), owed = killed.value("KeyRefund", 0);
    EXPECT_FALSE(coins == paidDown && owed == 0) << "kill " << k << ": keys paid for and not stored: " << killed.dump();
    // The next start pays back the keys that were not spent.
    ::waitpid(game("0.5", nullptr), &status, 0);
    const nlohmann::json after = StoredSettings(data / "settings.json");
    EXPECT_EQ(after.value("Coin", 0), coins + owed) << "kill " << k << ": " << killed.dump() << " then " << after.dump();
    EXPECT_EQ(after.value("KeyRefund", 0), 0) << "kill " << k;
  }
  EXPECT_GT(landed, kills / 2) << "most kills must land just after the keys are bought";
  std::printf("%d kills just after keys were bought, %d of them while the game ran\n", kills, landed);
}

}  // namespace
}  // namespace botyard::test
